# Sourced: the environment every Wine run of the project uses.
# Sourced from the scripts (which set ROOT) or from the repository root.
ROOT=${ROOT:-$(pwd)}
export BUILD=${BUILD:-$ROOT/build}
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win32
export LANG=zh_CN.UTF-8
export LOCPATH="$ROOT/.cache/locale"
