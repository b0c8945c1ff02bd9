#!/bin/sh
# Writes the manual page of one of TAVRI's tools, in Italian, from what the tool says of
# itself with --help and --version (help2man), compressed as Debian installs it.
#
#   manpage.sh TOOL SUMMARY VERSION DATE OUTPUT.gz
#
# SUMMARY is the line after the tool's name under NOME, DATE (YYYY-MM-DD) the release's.
set -eu
tool=$1 summary=$2 version=$3 date=$4 output=$5
name=$(basename "$tool")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# help2man reads the ways of calling a tool under "Usage:" and "or:"; the tools write
# them under "Uso:", one a line.
cat >"$scratch/$name" <<WRAPPER
#!/bin/sh
"$tool" "\$@" | sed -e 's/^Uso:/Usage:/' -e 's/^     \\($name \\)/  or: \\1/'
WRAPPER
chmod +x "$scratch/$name"

cat >"$scratch/see-also" <<INCLUDE
[SEE ALSO]
.BR tavri (6)
INCLUDE

LC_ALL=C.UTF-8 help2man --locale=C.UTF-8 --no-info --no-discard-stderr --section=1 \
  --name="$summary" --source="TAVRI $version" --manual="Strumenti di TAVRI" \
  --include="$scratch/see-also" --output="$scratch/page" "$scratch/$name"
# The headings in Italian, and the release's date rather than the day of the build.
sed -e 's/^\.SH NAME$/.SH NOME/' -e 's/^\.SH SYNOPSIS$/.SH SINTASSI/' \
    -e 's/^\.SH DESCRIPTION$/.SH DESCRIZIONE/' -e 's/^\.SH "SEE ALSO"$/.SH "VEDI ANCHE"/' \
    -e "s/^\\(\\.TH [^ ]* \"1\"\\) \"[^\"]*\"/\\1 \"$date\"/" \
    "$scratch/page" >"$scratch/page.it"
grep -q '^\.SH SINTASSI$' "$scratch/page.it" || { echo "manpage.sh: $name --help gives no \"Uso:\" line" >&2; exit 1; }
gzip -9n -c "$scratch/page.it" >"$output"
