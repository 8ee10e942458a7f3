#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Quick when everything is present: it asks dpkg first and calls apt-get only for what is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang
  # Qt 6: widgets, printing, multimedia, SVG icons, TIFF and other image formats
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libqt6svg6
  qt6-image-formats-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # libraries
  libcurl4-openssl-dev libssl-dev libpcre2-dev nlohmann-json3-dev libgif-dev zlib1g-dev
  # tests and benchmarks
  libgtest-dev googletest libgmock-dev libbenchmark-dev
  # fonts: Kai regular script and the metric twin of Arial
  fonts-arphic-gkai00mp fonts-arphic-ukai fonts-liberation2 fontconfig
  # a Chinese sans-serif face for the interface itself
  fonts-wqy-microhei
  # Chinese texts of the standard dialogs (print dialog, message box buttons)
  qt6-translations-l10n
  # tools used by tests and by the pinyin generator
  xvfb xauth poppler-utils unicode-data openssl python3 bzip2
  # the Debian package and its tests: file (for dpkg-shlibdeps), desktop entry and metainfo validators
  file desktop-file-utils appstream
  # pinyin face: Arimo, Arial's metric twin with every pinyin letter (ǖ ǘ ǚ ǜ) as a glyph
  fonts-croscore
  # the local Mandarin voice for dictation (eSpeak NG library and its voice data)
  libespeak-ng-dev espeak-ng-data
  # the reportlab worksheet generator that bench/sheets_speed_bench compares hemo-sheets with
  python3-reportlab
  # the meaning cache and the study record: SQLite through Qt SQL
  libqt6sql6-sqlite
  # printing: CUPS's client library (queue states, why a job was refused), and for the tests a
  # scheduler of their own with a cups-pdf queue, a printer that writes PDF files
  libcups2-dev cups cups-client cups-daemon printer-driver-cups-pdf
  # hemo-server: its HTTP library, and the QR code of its address in the main window; its
  # browser test drives Chromium through Selenium
  libcpp-httplib-dev libqrencode-dev chromium chromium-driver python3-selenium
  # own lessons: reading words from pictures (Tesseract and its Simplified Chinese model), and
  # a Song (Ming) face for the tests' rendered screenshots
  libtesseract-dev libleptonica-dev tesseract-ocr-chi-sim fonts-arphic-uming
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
