# bash completion for vantrel

_vantrel() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    local options='-d --database -h --help --version --verbose --import-access --export-csv
        --exact --create-team-database --copy --score-jobs --suggest-exertions --region
        --from --to --progress'

    case $prev in
    -h | --help | --version)
        return
        ;;
    --export-csv)
        _filedir csv
        return
        ;;
    --create-team-database)
        # A server URI: nothing on the disk to offer.
        return
        ;;
    --region | --from | --to)
        # Numbers: nothing on the disk to offer.
        return
        ;;
    --suggest-exertions)
        _filedir '@(mp4|MP4|mov|MOV|m4v|webm|mkv|avi|AVI)'
        return
        ;;
    -d | --database | --import-access | --copy | --score-jobs)
        _filedir
        return
        ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # The database to open, or the second file of --import-access, --copy, --score-jobs and
    # --suggest-exertions.
    _filedir
}
complete -F _vantrel vantrel
