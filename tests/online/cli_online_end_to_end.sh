#!/bin/sh
# quillmere-cli users / repeaters and radio write-userdb against the emulated radio.
# usage: cli_online_end_to_end.sh QUILLMERE_CLI QUILLMERE_CLI_TEST QUILLMERE_RADIO_EMULATOR
# The radio commands run in the tool's test build, whose waits for the radio
# (half a second after each erased flash sector) take no time.
set -eu
cli=$1
test_cli=$2
emu=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '\357\273\277RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\r\n' > "$work/users.csv"
printf '2621234,DL1ABC,J\303\274rgen,M\303\274ller,Berlin,BE,Germany\r\n' >> "$work/users.csv"
printf '2081234,F1ABC,Anne,Martin,Paris,IDF,France\r\n' >> "$work/users.csv"
printf '2621235,DL1ABD,Bob,,Bonn,NW,Germany\r\n' >> "$work/users.csv"

"$cli" users import "$work/users.csv" --dir "$work" > "$work/import.txt" 2>&1 || fail "import: $(cat "$work/import.txt")"
grep -qx 'Stored 3 users' "$work/import.txt" || fail "import said: $(cat "$work/import.txt")"
"$cli" users show --country germany --dir "$work" > "$work/show.txt" || fail "show"
[ "$(cat "$work/show.txt")" = "$(printf '2621234\tDL1ABC\tJurgen Muller\tBerlin\tBE\tGermany\n2621235\tDL1ABD\tBob\tBonn\tNW\tGermany')" ] ||
  fail "show gave: $(cat "$work/show.txt")"
[ "$("$cli" users show --search f1a --dir "$work" | cut -f1)" = 2081234 ] || fail "search"
if "$cli" users import "$work/absent.csv" --dir "$work" 2>/dev/null; then fail "a missing file was imported"; fi

printf '262123,AB1CD,Town,Land,Germany,439.5,1,-7.6,PEER,TS1 TS2,AB1CD,info,1,net\n' > "$work/rptrs.csv"
"$cli" repeaters import "$work/rptrs.csv" --dir "$work" | grep -qx 'Stored 1 repeater' || fail "repeaters import"
"$cli" repeaters show --search 439.5 --dir "$work" | grep -q "^262123	AB1CD	439.50000	-7.600	431.90000	 *1	Town" ||
  fail "repeaters show: $("$cli" repeaters show --dir "$work")"

# The SPI flash the emulator saves holds exactly the lines of the chosen countries.
"$emu" --save-state "$work/state" -- "$test_cli" radio write-userdb --country Germany --dir "$work" 2> "$work/write.txt" ||
  fail "write-userdb: $(cat "$work/write.txt")"
grep -q '2 users written' "$work/write.txt" || fail "no count in the log: $(cat "$work/write.txt")"
printf '2621234,DL1ABC,,Berlin,BE,Jurgen Muller,Germany\r\n2621235,DL1ABD,,Bonn,NW,Bob,Germany\r\n' > "$work/body.bin"
printf '%d\r\n' "$(wc -c < "$work/body.bin")" > "$work/expected.bin"
cat "$work/body.bin" >> "$work/expected.bin"
printf '\000\000' >> "$work/expected.bin"
size=$(wc -c < "$work/expected.bin")
tail -c +1048577 "$work/state/spi-flash.bin" | head -c "$size" > "$work/written.bin"
cmp -s "$work/expected.bin" "$work/written.bin" || fail "the flash holds other bytes: $(od -c "$work/written.bin" | head)"
[ "$(tail -c +$((1048577 + size)) "$work/state/spi-flash.bin" | head -c 4096 | od -v -An -tx1 | tr -d ' \n' | tr -d f)" = "" ] ||
  fail "bytes after the image are not erased"
# A damaged stored list is reported as damaged, and nothing is written.
mkdir "$work/damaged"
cp "$work/dmr_database.dat" "$work/damaged/"
printf 'X' | dd of="$work/damaged/dmr_database.dat" bs=1 seek=40 conv=notrunc 2>/dev/null
if "$emu" -- "$test_cli" radio write-userdb --dir "$work/damaged" > "$work/damaged.txt" 2>&1; then
  fail "a damaged list was written: $(cat "$work/damaged.txt")"
fi
grep -q 'dmr_database.dat is damaged: the checksum of the packed data is wrong' "$work/damaged.txt" ||
  fail "write-userdb said: $(cat "$work/damaged.txt")"
if "$cli" users show --dir "$work/damaged" > "$work/show-damaged.txt" 2>&1; then fail "show of a damaged list succeeded"; fi
grep -q 'is damaged' "$work/show-damaged.txt" || fail "show said: $(cat "$work/show-damaged.txt")"
echo ok
