# Conveniences over the scripts: `make play` and `make test` call scripts/play and scripts/test,
# the two commands that set up a fresh machine. Everything else here is for developers.
SHELL := /bin/bash
ARGS ?=

.PHONY: play test fresh-machine deps bench format format-check layer-check check asan fuzz soak web serve web-test

deps:
	@scripts/install-deps.sh

# play and test are the scripts of the same names; they need nothing but bash.
play:
	@scripts/play $(ARGS)

test:
	@scripts/test

fresh-machine:
	@scripts/fresh-machine-check

# The browser build in build/web/, served on 127.0.0.1:8080 (`make serve PORT=9000`),
# and its test in headless Chromium.
PORT ?= 8080
web:
	@scripts/web-build

serve:
	@scripts/web-serve $(PORT)

web-test:
	@scripts/web-test

bench: deps
	cmake --preset release
	cmake --build --preset release
	@for b in build/release/bench/bench_*; do echo "== $$b"; "$$b" $(ARGS) || exit 1; done

# clang with address and undefined-behaviour sanitizers: the tests (and the fuzz targets).
asan: deps
	scripts/asan-test

# Every fuzz target for FUZZ_SECONDS each (CI runs 30), e.g. `make fuzz FUZZ_SECONDS=600`.
FUZZ_SECONDS ?= 300
fuzz: deps
	scripts/fuzz-smoke $(FUZZ_SECONDS)

# 1,000 autoplayed rounds with memory sampled (CI runs 100): `make soak SOAK_ROUNDS=3000`.
SOAK_ROUNDS ?= 1000
soak: deps
	scripts/soak $(SOAK_ROUNDS)

format:
	@scripts/check-format.sh --fix

format-check:
	@scripts/check-format.sh

layer-check:
	@scripts/check-layers.sh

check: format-check layer-check test
