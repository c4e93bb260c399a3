# Shared by the scripts: installs Debian packages that are missing.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Generates glibc locales that are missing, such as ja_JP.UTF-8 (Debian's
# "locales" package must be installed). Wine takes its code pages from them.
ensure_locales() {
  local missing=()
  local wanted
  local have
  have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  for wanted in "$@"; do
    local key
    key=$(printf '%s' "$wanted" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
    printf '%s\n' "$have" | grep -qx "$key" || missing+=("$wanted")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Generating locales: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  for wanted in "${missing[@]}"; do
    grep -qx "$wanted UTF-8" /etc/locale.gen 2>/dev/null ||
      printf '%s UTF-8\n' "$wanted" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${sudo[@]}" locale-gen >/dev/null
}
