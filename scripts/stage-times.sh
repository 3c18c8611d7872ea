# Sourced by scripts/test.sh: `stage NAME COMMAND...` runs a command as a named
# stage and notes its wall time; the times are reported when the script ends,
# whether it passed or not, so a slow or failing stage shows at a glance.
# QM_STAGE_TIMES=FILE also writes them there as "seconds<TAB>stage" lines.
qm_stage_names=()
qm_stage_seconds=()
qm_stages_start=$SECONDS

stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  qm_stage_names+=("$name")
  qm_stage_seconds+=($((SECONDS - start)))
  if ((status != 0)); then
    qm_stage_names[-1]+=" (failed)"
    return "$status"
  fi
}

qm_report_stage_times() {
  local status=$? i
  {
    echo "== time per stage"
    for i in "${!qm_stage_names[@]}"; do
      printf '%6d s  %s\n' "${qm_stage_seconds[$i]}" "${qm_stage_names[$i]}"
    done
    printf '%6d s  in all\n' $((SECONDS - qm_stages_start))
  } >&2
  if [ -n "${QM_STAGE_TIMES:-}" ]; then
    for i in "${!qm_stage_names[@]}"; do
      printf '%d\t%s\n' "${qm_stage_seconds[$i]}" "${qm_stage_names[$i]}"
    done >"$QM_STAGE_TIMES"
  fi
  return "$status"
}
trap qm_report_stage_times EXIT
