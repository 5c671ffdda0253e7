#!/usr/bin/env bash
# Installs what MORVAL needs when it is missing, and nothing when it is all
# there (apt-get runs only for a missing piece).  What is needed depends on
# the job, given as words:
#   --build  only what building mrv takes: a C++20 compiler, CMake, make,
#            ncurses' terminfo library, mimalloc (mrv.sh)
#   (none)   that, and what the tests take: GoogleTest, tmux, python3
#   --fuzz   that, and clang with libFuzzer for the fuzz targets
#   --deb    that, dpkg-dev and file, which cpack's DEB generator uses,
#            lintian, which checks the package, and bash-completion, which
#            must find the package's completion
# Uses apt-get, as root or through sudo.
set -euo pipefail

tests=1 fuzz=0 deb=0
for word in "$@"; do
  case "$word" in
    --build) tests=0 ;;
    --fuzz) fuzz=1 ;;
    --deb) deb=1 ;;
    *) echo "ensure-deps.sh: unknown word $word" >&2; exit 2 ;;
  esac
done

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v make >/dev/null || missing+=(make)
[ -f /usr/include/term.h ] || missing+=(libncurses-dev)
[ -f /usr/include/mimalloc.h ] || missing+=(libmimalloc-dev)
if [ "$tests" = 1 ]; then
  command -v tmux >/dev/null || missing+=(tmux)
  command -v python3 >/dev/null || missing+=(python3)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
fi
if [ "$fuzz" = 1 ]; then
  command -v clang++ >/dev/null || missing+=(clang)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-dev)
fi
if [ "$deb" = 1 ]; then
  command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
  command -v file >/dev/null || missing+=(file)
  command -v lintian >/dev/null || missing+=(lintian)
  [ -f /usr/share/bash-completion/bash_completion ] || missing+=(bash-completion)
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
