#!/usr/bin/env bash
# Makes PROGRAM the handler of netkorvel:// links: a desktop entry of the
# user's own ($XDG_DATA_HOME/applications/netkorvel.desktop), registered for
# the scheme with xdg-mime. The program's path stands in Exec unquoted, as
# launchers without a desktop environment (xdg-open's generic mode) read it;
# a path with a character the desktop-entry format reserves is quoted, with
# `"`, `` ` ``, `$` and `\` escaped, and every `%` doubled.
set -euo pipefail
program=${1:?usage: register-link-handler.sh PROGRAM}

exec_path() {
  local p=$1
  p=${p//%/%%}
  if [[ $p =~ [[:space:]\"\'\\\<\>~\|\&\;\$\*\?\#\(\)\`] ]]; then
    # Quoting rule, then the string rule: a literal backslash is four.
    p=${p//\\/\\\\\\\\}
    p=${p//\"/\\\\\"}
    p=${p//\`/\\\\\`}
    p=${p//\$/\\\\\$}
    printf '"%s"' "$p"
  else
    printf '%s' "$p"
  fi
}

apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
cat >"$apps/netkorvel.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Netkorvel
Comment=Web conferences and webcasts
Exec=$(exec_path "$program") %u
Terminal=false
NoDisplay=true
Categories=Network;
MimeType=x-scheme-handler/netkorvel;
ENTRY
update-desktop-database "$apps" 2>/dev/null || echo "register-link-handler: update-desktop-database failed; links may not open the client" >&2
xdg-mime default netkorvel.desktop x-scheme-handler/netkorvel 2>/dev/null ||
  echo "register-link-handler: xdg-mime could not register the netkorvel:// links" >&2
