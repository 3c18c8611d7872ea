#!/bin/sh
# quillmere-cli radio ... against the emulated radio through libusb.
# usage: cli_end_to_end.sh QUILLMERE_CLI QUILLMERE_RADIO_EMULATOR
# QUILLMERE_CLI is the tool's test build: its waits for the radio (the pause
# after a reboot, --wait) take no time.
set -eu
cli=$1
emu=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
memory_of() { tail -c +550 "$1" | head -c 262144; }

"$cli" new MD390 "$work/seed.rdt" >/dev/null 2>&1 || fail "cannot make a codeplug"

# Read: the radio's memory ends up in the file.
"$emu" --codeplug "$work/seed.rdt" -- sh -c "
  \"$cli\" radio list > \"$work/list.txt\" &&
  \"$cli\" radio query 2> \"$work/query.txt\" &&
  \"$cli\" radio read \"$work/out\" --yes 2> \"$work/read.txt\"" || fail "list/query/read failed: $(cat "$work"/*.txt)"
grep -q 'vid_0483&pid_df11#' "$work/list.txt" || fail "radio not listed"
grep -q 'desc 4: DFU Config' "$work/query.txt" || fail "query log"
memory_of "$work/seed.rdt" > "$work/seed.mem"
memory_of "$work/out.rdt" > "$work/out.mem"
cmp -s "$work/seed.mem" "$work/out.mem" || fail "read gave other memory"

# Write: the slot's memory (the file as loading leaves it) ends up in the radio.
"$emu" --save-state "$work/state" -- "$cli" radio write "$work/out.rdt" --yes 2> "$work/write.txt" ||
  fail "write failed: $(cat "$work/write.txt")"
"$cli" resave "$work/out.rdt" "$work/loaded.rdt" --yes >/dev/null 2>&1 || fail "cannot resave"
memory_of "$work/loaded.rdt" > "$work/loaded.mem"
cmp -s "$work/loaded.mem" "$work/state/codeplug.bin" || fail "write left other memory in the radio"

# An 832 KiB radio: list and query name it, its two memory parts come back
# byte for byte, and a codeplug written into it lands in both parts.
memory832_of() { tail -c +550 "$1" | head -c 262144; tail -c +262710 "$1"; }
"$cli" new UV390 "$work/uv.rdt" >/dev/null 2>&1 || fail "cannot make an MD-UV390 codeplug"
"$emu" --codeplug "$work/uv.rdt" -- sh -c "
  \"$cli\" radio list > \"$work/list832.txt\" &&
  \"$cli\" radio query > \"$work/query832.txt\" 2>&1 &&
  \"$cli\" radio read \"$work/uvout\" --yes 2> \"$work/read832.txt\"" || fail "832 KiB radio: $(cat "$work"/*832.txt)"
grep -q 'vid_0483&pid_df11#.* MD-UV390$' "$work/list832.txt" || fail "model not listed: $(cat "$work/list832.txt")"
grep -q '^model: MD-UV390$' "$work/query832.txt" || fail "model not queried"
memory832_of "$work/uv.rdt" > "$work/uv.mem"
memory832_of "$work/uvout.rdt" > "$work/uvout.mem"
[ "$(wc -c < "$work/uv.mem")" = 851968 ] || fail "the 832 KiB memory is not 851968 bytes"
cmp -s "$work/uv.mem" "$work/uvout.mem" || fail "832 KiB read gave other memory"
"$emu" --model MD-UV390 --save-state "$work/uvstate" -- "$cli" radio write "$work/uvout.rdt" --yes 2> "$work/write832.txt" ||
  fail "832 KiB write failed: $(cat "$work/write832.txt")"
"$cli" resave "$work/uvout.rdt" "$work/uvloaded.rdt" --yes >/dev/null 2>&1 || fail "cannot resave the MD-UV390 codeplug"
memory832_of "$work/uvloaded.rdt" > "$work/uvloaded.mem"
cmp -s "$work/uvloaded.mem" "$work/uvstate/codeplug.bin" || fail "832 KiB write left other memory in the radio"
if "$emu" --model 2017 -- "$cli" radio write "$work/uvout.rdt" --yes 2> "$work/mismatch.txt"; then
  fail "an MD-UV390 codeplug went into an MD2017"
fi
grep -q 'the radio is an MD2017, the codeplug is for the MD-UV390: nothing was written' "$work/mismatch.txt" ||
  fail "mismatch not explained: $(cat "$work/mismatch.txt")"

# A radio in firmware mode refuses a codeplug read; the exit status and message say so.
if "$emu" --firmware-mode -- "$cli" radio read "$work/fw.rdt" 2> "$work/fwmode.txt"; then
  fail "read in firmware mode succeeded"
fi
[ "$(grep -c 'You need to have the radio in normal user mode' "$work/fwmode.txt")" = 1 ] ||
  fail "the normal-user-mode message is not shown exactly once"
[ ! -e "$work/fw.rdt" ] || fail "a file was written"
# Read-flash: the whole chip (1 MiB here) comes out as the radio holds it.
head -c 1048576 /dev/urandom > "$work/chip.bin"
"$emu" --small-flash --spi-flash "$work/chip.bin" -- "$cli" radio read-flash "$work/flash.bin" 2> "$work/flash.txt" ||
  fail "read-flash failed: $(cat "$work/flash.txt")"
grep -q 'SPI flash chip: 1048576 bytes, W25Q80BL' "$work/flash.txt" || fail "chip not identified"
cmp -s "$work/chip.bin" "$work/flash.bin" || fail "read-flash gave other bytes"

# A radio that answers a block read with dfuERROR: exit 1 with the job's message, no file.
if "$emu" --error-after 40 -- "$cli" radio read "$work/err.rdt" --yes 2> "$work/err.txt"; then
  fail "read with a dfuERROR succeeded"
fi
grep -q ' error: reading block ' "$work/err.txt" || fail "no log line for the failed block"
[ "$(grep -c 'Failed to read the codeplug.' "$work/err.txt")" = 1 ] || fail "the failure message is not shown exactly once"
[ ! -e "$work/err.rdt" ] || fail "a file was written after a failed read"
# Unplugged in the middle of a read: the log says the radio is gone and does
# not claim to have rebooted it.
if "$emu" --unplug-after 300 -- "$cli" radio read "$work/gone.rdt" --yes 2> "$work/gone.txt"; then
  fail "read from an unplugged radio succeeded"
fi
grep -q 'The radio was disconnected during the job' "$work/gone.txt" || fail "no line for the lost radio: $(cat "$work/gone.txt")"
grep -A1 '^rebooting the radio' "$work/gone.txt" | grep -q '^ done $' && fail "a reboot of the lost radio is reported done"
grep -q 'not done: the radio is gone' "$work/gone.txt" || fail "the reboot line does not say the radio is gone"

# Without a radio, a command waits as long as --wait says, then fails.
if "$cli" radio query --wait 1 2> "$work/none.txt"; then fail "query without a radio succeeded"; fi
grep -q 'Waiting up to 1 s for the radio' "$work/none.txt" || fail "no wait announced: $(cat "$work/none.txt")"
grep -q 'No radio in DFU mode found.' "$work/none.txt" || fail "no failure message"
if "$cli" radio query --wait soon 2> "$work/badwait.txt"; then fail "a bad --wait was accepted"; fi
grep -q -- '--wait needs a number of seconds' "$work/badwait.txt" || fail "bad --wait not explained"
echo "ok"
