#!/usr/bin/env bash
# The bash completion offers zefhost's sub-commands, each command's options and the values of
# the options that take a set. Usage: check_completion.sh COMPLETION_FILE ZEFHOST
set -u
source "$1"
zefhost=$2
failed=0

# expect "WORDS..." "WANTED": completing the last word must offer WANTED (among others).
expect() {
    local words=$1 wanted=$2
    read -r -a COMP_WORDS <<<"$words"
    [[ $words == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$zefhost
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zefhost
    if [[ " ${COMPREPLY[*]} " != *" $wanted "* ]]; then
        echo "completing '$words' offered '${COMPREPLY[*]}', not '$wanted'"
        failed=1
    fi
}

expect "zefhost " run
expect "zefhost ver" verify
expect "zefhost help p" pack
expect "zefhost run --str" --strict
expect "zefhost run build --platform and" android
expect "zefhost pack --upd" --update-from
expect "zefhost api --format lu" luals
expect "zefhost deal --draw " Draw3
exit $failed
