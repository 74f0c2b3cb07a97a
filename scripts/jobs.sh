# Sourced by the scripts that build: takes "-j N" (also -jN, --jobs N,
# --jobs=N) off the arguments given to it and sets $jobs to N; without it,
# to CMAKE_BUILD_PARALLEL_LEVEL, or else the number of processors. The other
# arguments are left, in order, in the array $args. CMAKE_BUILD_PARALLEL_LEVEL
# is exported as $jobs, so that builds started by the tests take it too.
#   . scripts/jobs.sh "$@"; set -- "${args[@]}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j | --jobs)
      if [ $# -lt 2 ]; then
        echo "$(basename "$0"): $1 needs a number of jobs" >&2
        exit 2
      fi
      jobs="$2"
      shift 2
      ;;
    -j*) jobs="${1#-j}"; shift ;;
    --jobs=*) jobs="${1#--jobs=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): the number of jobs must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
