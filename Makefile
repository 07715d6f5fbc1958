# Entry points. `make test` and `make run` do the whole set-up on a fresh Debian 12 machine.
SHELL := /bin/bash
.DEFAULT_GOAL := build

CONFIG ?= local
export ZUVO_CONFIG := $(CONFIG)
BUILD_DIR ?= build
SAN_DIR ?= build-san
JOBS ?= $(shell nproc)

DEBIAN_PACKAGES := \
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-16 libclang-rt-16-dev \
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver xvfb xauth dbus dbus-x11 \
  libcurl4-openssl-dev nlohmann-json3-dev libsodium-dev libbrotli-dev libsecret-1-dev libpng-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  chromium minisign desktop-file-utils openssl gnome-keyring libsecret-tools fonts-dejavu-core libnss3-tools openbox xdotool iproute2 util-linux

.PHONY: deps deps-debian deps-npm build web native native-e2e native-san ca test lint unit native-test fuzz e2e e2e-web \
  e2e-desktop run-e2e-web run-e2e-desktop run bench clean native-e2e-only native-san-only \
  native-test-only fuzz-only test-page-line test-native-line \
  install-desktop-entry uninstall-desktop-entry

deps: deps-debian deps-npm

deps-debian:
	@missing=$$(for p in $(DEBIAN_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing: $$missing"; \
	  SUDO=$$([ "$$(id -u)" = 0 ] || echo sudo); \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

# npm ci again only when the lock file changed since the last install.
node_modules/.package-lock.json: package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

deps-npm: node_modules/.package-lock.json

ca: $(BUILD_DIR)/standin-ca/ca.pem
$(BUILD_DIR)/standin-ca/ca.pem: standin/make-ca.sh
	bash standin/make-ca.sh $(BUILD_DIR)/standin-ca

# The type check and both web builds run again only when a source they read or the configuration
# changed since the last run, so `make test` after `make build` (or each e2e target) does not
# repeat them.
WEB_STAMP := $(BUILD_DIR)/web-build.stamp
WEB_CONFIG_FILE := $(BUILD_DIR)/web-build.config
WEB_SOURCES := $(shell find web standin e2e bench config icons -type f -not -path '*/node_modules/*' 2>/dev/null) \
  package.json vite.config.ts tsconfig.json $(wildcard vitest.config.ts)
$(shell mkdir -p $(BUILD_DIR); [ "$$(cat $(WEB_CONFIG_FILE) 2>/dev/null)" = "$(CONFIG)" ] || echo "$(CONFIG)" > $(WEB_CONFIG_FILE); \
  [ -f dist/index.html ] && [ -f dist-web/index.html ] || rm -f $(WEB_STAMP))

web: $(WEB_STAMP)
$(WEB_STAMP): node_modules/.package-lock.json $(WEB_SOURCES) $(WEB_CONFIG_FILE)
	npx tsc -p tsconfig.json --noEmit
	npx vite build --logLevel warn
	npx vite build --mode web --logLevel warn
	@touch $@

CONFIGURE_RELEASE := cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUVO_CONFIG=$(CONFIG) >/dev/null

native: web ca
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# What the desktop e2e runs of the release build: the program (with its test update key), the
# desktop-entry tool and the fake notification server. The native tests and benchmarks are built
# and run in the sanitizer build, so `make test` does not compile them a second time here.
E2E_NATIVE_TARGETS := zuvo-terminal zuvo-desktop-entry zuvo_fake_notification_server
native-e2e: web ca
	@$(MAKE) --no-print-directory native-e2e-only

native-san: web ca
	@$(MAKE) --no-print-directory native-san-only

# The builds alone, once the web build and the CA are there.
native-e2e-only:
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(E2E_NATIVE_TARGETS)

# The sanitizer build is compiled by clang, in half the time gcc takes, and so holds the fuzz target too.
native-san-only:
	cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUVO_SANITIZE=ON -DZUVO_CONFIG=$(CONFIG) \
	  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
	cmake --build $(SAN_DIR) -j $(JOBS)

build: deps web native

lint: deps-npm
	npx biome check .

unit: deps-npm
	npx vitest run

native-test: native-san
	@$(MAKE) --no-print-directory native-test-only

native-test-only:
	cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 120

# A short libFuzzer run of the URL-pattern matcher, from the sanitizer build.
fuzz: native-san
	@$(MAKE) --no-print-directory fuzz-only

fuzz-only:
	cmake --build $(SAN_DIR) --target fuzz-url-pattern-run

# The web e2e needs the web build and the stand-in's CA only. Each e2e tier, and each of its files,
# runs in a network namespace of its own where one can be made (e2e/isolated.sh), so both tiers can
# run at once, and a tier's files too, one per four cores (e2e/runFiles.ts).
e2e-web: deps web ca
	$(MAKE) --no-print-directory run-e2e-web

e2e-desktop: deps native-e2e
	$(MAKE) --no-print-directory run-e2e-desktop

# Both e2e tiers once their builds are there: side by side where there are cores enough for two
# browsers (each tier's output printed whole as it ends), one after the other on fewer, where two
# browsers at once would slow each other past their tests' waits.
# Without a namespace of their own the tiers take turns on the port lock, so side by side gains nothing.
E2E_JOBS ?= $(shell [ "$$(nproc)" -ge 4 ] && unshare --net ip link set lo up 2>/dev/null && echo 2 || echo 1)
e2e: deps web ca native-e2e
	$(MAKE) --no-print-directory -j $(E2E_JOBS) --output-sync=target run-e2e-web run-e2e-desktop

# The runs alone, without their builds.
run-e2e-web:
	bash e2e/isolated.sh node --import tsx e2e/web/run.ts

run-e2e-desktop:
	bash e2e/isolated.sh node --import tsx e2e/desktop/run.ts

# `make test` runs two lines of work side by side. The page's line: lint, unit tests, web e2e. The
# native line compiles at idle priority meanwhile (SCHED_IDLE: a compile only gets the time the
# page's line leaves, as while a web e2e step waits for the browser or the stand-in), then runs the
# native tests, the fuzz run and the desktop e2e. On fewer cores than two browsers need, the lines
# take turns for their tests (a lock): the page's line holds it from lint to the end of its web e2e.
IDLE := chrt --idle 0
TURN = $(if $(filter 1,$(E2E_JOBS)),flock $(abspath $(BUILD_DIR))/test-turn.lock,)
NATIVE_BUILD_LOG := $(BUILD_DIR)/native-builds.log
# Left by a failed page line, so that the native line does not start its tests after it.
PAGE_LINE_FAILED := $(BUILD_DIR)/test-page-line.failed

test: deps web ca
	@rm -f $(PAGE_LINE_FAILED)
	@$(MAKE) --no-print-directory -j 2 test-page-line test-native-line

test-page-line:
	@$(TURN) $(MAKE) --no-print-directory -j 1 lint unit run-e2e-web || { touch $(PAGE_LINE_FAILED); exit 1; }

test-native-line:
	@echo "[native] building at idle priority (output in $(NATIVE_BUILD_LOG))"
	@$(IDLE) $(MAKE) --no-print-directory -j 1 native-san-only native-e2e-only > $(NATIVE_BUILD_LOG) 2>&1 \
	  || { cat $(NATIVE_BUILD_LOG); echo "[native] the native builds failed"; exit 1; }
	@echo "[native] builds done"
	@[ ! -e $(PAGE_LINE_FAILED) ] || { echo "[native] tests not started: the page's line failed"; exit 1; }
	@$(TURN) $(MAKE) --no-print-directory -j 1 native-test-only fuzz-only run-e2e-desktop

run: deps build
	node --import tsx tools/run.ts

# The built program as this user's handler of "zuvo" links (a desktop entry), and back.
install-desktop-entry: native
	$(BUILD_DIR)/tools/zuvo-desktop-entry install $(abspath $(BUILD_DIR))/zuvo-terminal

uninstall-desktop-entry: native
	$(BUILD_DIR)/tools/zuvo-desktop-entry uninstall

# Each benchmark prints its measures (bench/report.ts, bench/native/bench.hpp) and appends them
# to ZUVO_BENCH_REPORT; the table is printed again at the end.
bench: export ZUVO_BENCH_REPORT := $(abspath $(BUILD_DIR))/bench-report.txt
bench: deps build
	@rm -f $(ZUVO_BENCH_REPORT)
	$(BUILD_DIR)/bench/zuvo-bench
	$(BUILD_DIR)/shell/plugins/http/zuvo-http-bench
	npx vitest bench --run --dir bench
	node --import tsx bench/chatRender.ts
	node --import tsx bench/chatCharts.ts
	node --import tsx bench/onboardingFrames.ts
	node --import tsx bench/railDrag.ts
	node --import tsx bench/desktop/run.ts
	@echo; echo "== benchmark measures (ours vs baseline, same run) =="; cat $(ZUVO_BENCH_REPORT)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) build-fuzz dist dist-web
