# bash completion for vantrel

_vantrel() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    local options='-d --database -h --help --version --import-access --export-csv
        --exact --create-team-database --copy --score-jobs'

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
    -d | --database | --import-access | --copy | --score-jobs)
        _filedir
        return
        ;;
    esac

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi
    # The database to open, or the second file of --import-access, --copy and --score-jobs.
    _filedir
}
complete -F _vantrel vantrel
