# The two commands of a newcomer: `make demo` and `make test`.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
BUILD_WIN  ?= build-win
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all setup build test test-main test-asan test-fuzz bench demo format clean
.PHONY: windows-build windows-tools windows demo-windows

all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Everything: the main build's tests, the core's tests again under ASan and
# UBSan, and a short run of every fuzz target.
test: build test-main test-asan test-fuzz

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

# Starts morvik-server on loopback and the client against it (under Xvfb when
# there is no display). Ctrl-C stops both.
demo: build
	@scripts/demo.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)

# The Windows client morvik.exe, cross-built with mingw-w64: one static
# program that imports only Windows' own DLLs.
windows-build: setup
	@cmake -S . -B $(BUILD_WIN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
	@cmake --build $(BUILD_WIN) -j $(JOBS) --target morvik

# The Linux programs the Windows targets use: the chime file's writer, the
# demo server and the credentials' encoder.
windows-tools: setup
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIK_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target morvik-ding morvik-server morvik-encode

# out/morvik-windows-x64.zip: morvik.exe, ding.wav, a Stocksoft.ini to edit
# and a read-me in Chinese and English.
windows: windows-build windows-tools
	@scripts/windows-zip.sh $(BUILD) $(BUILD_WIN) out/morvik-windows-x64.zip

# morvik.exe under Wine against morvik-server, like `make demo`.
demo-windows: windows-build windows-tools
	@scripts/demo-windows.sh $(BUILD) $(BUILD_WIN)
