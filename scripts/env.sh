# Shared settings for the build scripts (sourced, not run).
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quenlow-ccache}"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# configure_and_build <build dir> [cmake options...]
configure_and_build() {
    local dir="$1"; shift
    cmake -S "$top" -B "$top/$dir" -G Ninja "${launcher[@]}" "$@"
    cmake --build "$top/$dir" -j "$jobs"
}

# fuzz_configure: the clang build of the fuzz targets, in build-fuzz.
fuzz_configure() {
    CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$top/build-fuzz" -G Ninja "${launcher[@]}" \
        -DQUENLOW_PURE_ONLY=ON -DQUENLOW_FUZZ=ON -DQUENLOW_SANITIZE=address,undefined
}
