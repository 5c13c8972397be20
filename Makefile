# Conveniences over the scripts: `make play` and `make test` call scripts/play and scripts/test,
# the two commands that set up a fresh machine. Everything else here is for developers.
SHELL := /bin/bash
ARGS ?=

.PHONY: play test fresh-machine deps bench format format-check layer-check check asan

deps:
	@scripts/install-deps.sh

# play and test are the scripts of the same names; they need nothing but bash.
play:
	@scripts/play $(ARGS)

test:
	@scripts/test

fresh-machine:
	@scripts/fresh-machine-check

bench: deps
	cmake --preset release
	cmake --build --preset release
	@for b in build/release/bench/bench_*; do echo "== $$b"; "$$b" $(ARGS) || exit 1; done

asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

format:
	@scripts/check-format.sh --fix

format-check:
	@scripts/check-format.sh

layer-check:
	@scripts/check-layers.sh

check: format-check layer-check test
