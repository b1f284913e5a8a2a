#!/usr/bin/env bash
# The library exports exactly the listed symbols (nothing of the engine, SDL glue or the C++ runtime
# leaks out) and needs no libjvm: the JVM that loads it is the host's.
set -euo pipefail
lib=$1 expected=$2
actual=$(nm -D --defined-only --format=just-symbols "$lib" | LC_ALL=C sort)
if ! diff <(LC_ALL=C sort "$expected") <(echo "$actual"); then
  echo "libbrumblet.so exports other symbols than listed (< listed, > exported)" >&2
  exit 1
fi
if readelf -d "$lib" | grep -q 'NEEDED.*libjvm'; then
  echo "libbrumblet.so links libjvm" >&2
  exit 1
fi
if readelf -d "$lib" | grep -q TEXTREL; then
  echo "libbrumblet.so has text relocations: an object was not position-independent" >&2
  exit 1
fi
