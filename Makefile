# The two commands of a newcomer: `make demo` and `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
BUILD_TSAN ?= build-tsan
BUILD_WIN  ?= build-win
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all setup build package test test-main test-asan test-fuzz test-tsan test-win bench demo format clean
.PHONY: windows-build windows-tools windows demo-windows

all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The Debian package out/morvik_<version>_amd64.deb (CPack).
package: build
	@cmake --build $(BUILD) --target package

# Everything: the main build's tests, the core's tests again under ASan and
# UBSan, a short run of every fuzz target, the chime player's threads under
# TSan, and the Windows programs' tests under Wine.
test: build test-main test-asan test-fuzz test-tsan test-win

test-main: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	@cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DMORVIK_WERROR=ON \
	  -DMORVIK_SANITIZE=ON -DMORVIK_UI=OFF -DMORVIK_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS) -L core

test-fuzz: setup
	@cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DMORVIK_FUZZ=ON >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzzers
	ctest --test-dir $(BUILD_FUZZ) --output-on-failure -L fuzz

# The chime player's test under ThreadSanitizer, while a sound really plays.
test-tsan: setup
	@cmake -S . -B $(BUILD_TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON \
	  -DMORVIK_TSAN=ON >/dev/null
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target sound_player_tests
	ctest --test-dir $(BUILD_TSAN) --output-on-failure -L tsan

# The Windows programs, cross-built with mingw-w64, and the core's and the
# Windows platform layer's tests under Wine (label win), with the end-to-end
# runs of morvik.exe. The tests that need a server use morvik-server of the
# Linux build, through a broker; the end-to-end runs use its helpers too.
test-win: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target morvik-server morvik-server-broker morvik-ding morvik-encode \
	  frame-tap chime-onsets morvik_clock_shim
	@cmake -S . -B $(BUILD_WIN) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON -DMORVIK_LINUX_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(BUILD_WIN) -j $(JOBS)
	ctest --test-dir $(BUILD_WIN) --output-on-failure -j $(JOBS) -L win

# Starts morvik-server on loopback and the client against it (under Xvfb when
# there is no display). Ctrl-C stops both.
demo: build
	@scripts/demo.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ) $(BUILD_TSAN) $(BUILD_WIN)

# The Windows client morvik.exe, cross-built with mingw-w64: one static
# program that imports only Windows' own DLLs.
windows-build: setup
	@cmake -S . -B $(BUILD_WIN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DMORVIK_LINUX_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(BUILD_WIN) -j $(JOBS) --target morvik

# The Linux programs the Windows targets use: the chime file's writer, the
# demo server, the credentials' encoder, and the end-to-end helpers that the
# demo's harness looks for.
windows-tools: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target morvik-ding morvik-server morvik-encode frame-tap chime-onsets \
	  morvik_clock_shim

# out/morvik-windows-x64.zip: morvik.exe, ding.wav, a Stocksoft.ini to edit
# and a read-me in Chinese and English.
windows: windows-build windows-tools
	@scripts/windows-zip.sh $(BUILD) $(BUILD_WIN) out/morvik-windows-x64.zip

# morvik.exe under Wine against morvik-server, like `make demo`.
demo-windows: windows-build windows-tools
	@scripts/demo.sh $(BUILD) $(BUILD_WIN)
