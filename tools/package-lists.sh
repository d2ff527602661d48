# shellcheck shell=bash disable=SC2034
# The Debian packages ./dev installs, one group per purpose; packaging/buildinfo records the
# versions of those a release is built with (sourced, not run).

# gettext compiles the translations into the program and writes the translated desktop entry.
build_packages=(cmake ninja-build g++ pkg-config python3 qt6-base-dev libgtest-dev fonts-liberation
                gettext)
package_packages=(dpkg-dev file)
# qt6ct gives the window a desktop's dark colour scheme in the colour tests; nsis brings NSIS's
# language files, which the catalogues' installer texts are checked against; fonts-ipafont-gothic
# the Japanese a Japanese desktop shows, in which its captions are measured.
test_packages=(clang xvfb xauth x11-utils python3-xlib desktop-file-utils appstream dbus-daemon
               at-spi2-core python3-pyatspi locales qt6ct nsis fonts-ipafont-gothic
               "${package_packages[@]}")
# With CXX=clang++ every build is Clang's, the sanitizer build too, whose run-time libraries come
# in a package of their own (GCC's come with g++).
case "${CXX:-}" in
*clang*) build_packages+=(clang); test_packages+=(libclang-rt-dev) ;;
esac
# Wine takes a Windows user's language from the Unix locale, and only from one glibc has: the
# German tests of the Windows program need de_DE.UTF-8 generated.
test_locales=(de_DE.UTF-8)
# The native 32-bit Windows program: cross-built with MinGW-w64, tested under 32-bit Wine.
windows_packages=(g++-mingw-w64-i686 nsis)
windows_test_packages=(wine wine32:i386 python3-pefile)
# The site: Emscripten and Node.js (npm's packages come from the lock file in tests/web).
web_packages=(emscripten nodejs)
command -v npm >/dev/null || web_packages+=(npm) # a Node.js from outside Debian brings its own
# The browsers the site is tested in: Chromium, Firefox ESR, and WebKitGTK's MiniBrowser (in
# libwebkit2gtk-4.1-0) with its WebDriver, on an X server of its own.
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb)
lint_packages=(clang-format clang-tidy git) # the lint reads the files git tracks
# ./dev release: Emscripten (which runs on Node.js) builds the site, git archives the tree,
# strip-nondeterminism evens out the zips; for --check, diffoscope shows what differs between two
# builds and lintian checks the package.
release_packages=(emscripten nodejs git strip-nondeterminism)
release_check_packages=(diffoscope-minimal lintian)

