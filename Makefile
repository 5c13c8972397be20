# The two commands that set up a fresh machine: `make play` and `make test`.
# Everything else here is a developer convenience.
SHELL := /bin/bash
# CI builds with warnings as errors; a developer's build does not.
TEST_PRESET := $(if $(filter true,$(CI)),ci,dev)
ARGS ?=

.PHONY: play test deps build-release build-test bench format format-check layer-check check asan fuzz soak

deps:
	@scripts/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release --target rungmark

play: build-release
	./build/release/game/rungmark $(ARGS)

build-test: deps
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET)

test: build-test
	ctest --preset $(TEST_PRESET)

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
soak: build-test
	scripts/soak $(SOAK_ROUNDS)

format:
	@scripts/check-format.sh --fix

format-check:
	@scripts/check-format.sh

layer-check:
	@scripts/check-layers.sh

check: format-check layer-check test
