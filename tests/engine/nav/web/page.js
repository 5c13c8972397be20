// Opens the navigation scenario's page in Debian's Chromium (headless, through
// puppeteer-core from tests/web) and waits, in real time, for the results the
// page prints; writes their first line to the given file.
//   usage: node page.js URL OUT CHROMIUM
'use strict';
const fs = require('fs');
const path = require('path');
const {createRequire} = require('module');
const puppeteer = createRequire(path.resolve(__dirname, '../../../web/package.json'))('puppeteer-core');

const [url, out, chromium] = process.argv.slice(2);
(async () => {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
  try {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => {
      const text = (document.getElementById('results').textContent || '').trim();
      return text.startsWith('{') || text.includes('ABORT');
    }, {timeout: 120000, polling: 100});
    const text = (await page.$eval('#results', (e) => e.textContent)).trim();
    if (!text.startsWith('{')) throw new Error('the page printed no results: ' + text + ' ' + problems.join('; '));
    fs.writeFileSync(out, text.split('\n')[0] + '\n');
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error('nav-web-test: ' + e.message);
  process.exit(1);
});
