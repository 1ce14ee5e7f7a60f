#!/bin/bash
# The README's Slurm array recipe, run for every task of the array with a stand-in for
# varnell-batch that logs the pictures it is given: every picture goes to exactly one task,
# the shares differ by one picture at most, and a task without pictures ends with status 0
# and does not start the program.
# Usage: slurm_recipe_test.sh README.md
set -euo pipefail

readme=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The recipe: the indented block from "#!/bin/bash" to the next unindented line of the
# "## Batch use" section.
awk '/^## Batch use/ { inside = 1; next }
     /^## / { inside = 0 }
     inside && /^    #!\/bin\/bash/ { block = 1 }
     block && !/^    / && !/^$/ { block = 0 }
     block && /^$/ { if (started) exit; next }
     block { started = 1; print substr($0, 5) }' "$readme" >"$work/recipe.sh"
grep -q 'varnell-batch' "$work/recipe.sh" || { echo "no Slurm recipe found in $readme"; exit 1; }

mkdir -p "$work/bin"
cat >"$work/bin/varnell-batch" <<'STANDIN'
#!/bin/bash
# Stands in for varnell-batch: logs the pictures of one call, one line per call.
pictures=()
while (($#)); do
    case $1 in
    -q) shift ;;
    -j | -p | -o) shift 2 ;;
    *) pictures+=("$1"); shift ;;
    esac
done
# Like the program itself, a call without pictures is an error.
((${#pictures[@]} > 0)) || exit 2
printf '%s\n' "${pictures[*]}" >>"$CALLS"
STANDIN
chmod +x "$work/bin/varnell-batch"

failures=0
fail() {
    echo "FAIL ($pictures pictures, $tasks tasks): $*"
    failures=$((failures + 1))
}

# pictures tasks
for setting in "250 100" "100 100" "30 100" "0 100" "7 3"; do
    read -r pictures tasks <<<"$setting"
    run="$work/run-$pictures-$tasks"
    mkdir -p "$run/scans"
    for ((i = 0; i < pictures; ++i)); do
        : >"$run/scans/$(printf 'p%04d.tif' "$i")"
    done
    export CALLS="$run/calls"
    : >"$CALLS"
    sizes=()
    for ((task = 0; task < tasks; ++task)); do
        before=$(wc -l <"$CALLS")
        status=0
        (cd "$run" && PATH="$work/bin:$PATH" SLURM_ARRAY_TASK_ID=$task \
            SLURM_ARRAY_TASK_COUNT=$tasks SLURM_CPUS_PER_TASK=16 bash "$work/recipe.sh") ||
            status=$?
        ((status == 0)) || fail "task $task ended with status $status"
        after=$(wc -l <"$CALLS")
        ((after - before <= 1)) || fail "task $task started the program $((after - before)) times"
        if ((after > before)); then
            sizes+=("$(tail -n 1 "$CALLS" | wc -w)")
        fi
    done
    tr ' ' '\n' <"$CALLS" | sed '/^$/d' >"$run/given"
    given=$(wc -l <"$run/given")
    unique=$(sort -u "$run/given" | wc -l)
    ((given == pictures)) || fail "$given pictures handed out"
    ((unique == pictures)) || fail "$unique different pictures handed out"
    expected_calls=$((pictures < tasks ? pictures : tasks))
    ((${#sizes[@]} == expected_calls)) || fail "${#sizes[@]} tasks started the program"
    if ((${#sizes[@]} > 0)); then
        smallest=$(printf '%s\n' "${sizes[@]}" | sort -n | head -n 1)
        largest=$(printf '%s\n' "${sizes[@]}" | sort -n | tail -n 1)
        ((largest - smallest <= 1)) || fail "shares from $smallest to $largest pictures"
    fi
done

((failures == 0)) && echo "the Slurm recipe hands out every picture once"
exit $((failures > 0))
