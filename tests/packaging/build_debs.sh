# Sourced by the package checks: build_debs BUILD_DIR OUT makes the Debian packages of the
# build folder with CPack into OUT, showing CPack's log when it fails.
build_debs() {
    (cd "$1" && cpack -G DEB -B "$2" >"$2/cpack.log" 2>&1) || {
        cat "$2/cpack.log" >&2
        return 1
    }
}
