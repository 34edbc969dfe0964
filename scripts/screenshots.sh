#!/usr/bin/env bash
# Makes the screenshots of the README's user guide (docs/*.png): the built
# program, copied into a fresh installation in a temporary folder, shown on a
# virtual X screen of 1280x1024 (Xvfb, no window manager) and driven with
# xdotool as a user would: a new firm, the settings, a bank and a contractor,
# a deposit slip filled and saved, the journal, the print preview. A private
# CUPS scheduler with a PDF queue stands in for the office printer.
#
# Usage: scripts/screenshots.sh [X display number, default 78]
# Needs the build (scripts/run.sh or cmake --build build) and runs as root
# (the PDF queue's backend reads its settings from /etc/cups).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VUDI_BUILD_DIR:-$root/build}
display=${1:-78}
docs=$root/docs
stage=$build/stage/program
for tool in Xvfb xdotool import convert cupsd lpadmin; do
  command -v $tool >/dev/null || "$root/scripts/install-deps.sh"
done
[ -x "$stage/vudi" ] || {
  echo "build the program first: $stage/vudi is missing" >&2
  exit 1
}

work=$(mktemp -d /tmp/vudi-shots.XXXXXX)
chmod 755 "$work"
tag=shots$$
pids=()
cleanup() {
  set +e
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -f "/etc/cups/cups-pdf-$tag.conf"
  rm -rf "$work"
}
trap cleanup EXIT

say() { echo "[screenshots] $*"; }

# ---- the printer: a private scheduler on a socket of its own, a PDF queue
cups=$work/cups
mkdir -p "$cups"/{conf/ppd,conf/ssl,spool/tmp,cache,state,log,out,pdf-spool}
chmod 755 "$cups" "$cups/out"
cat >"$cups/conf/cups-files.conf" <<EOF
ServerRoot $cups/conf
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
Printcap $cups/printcap
SystemGroup root
EOF
cat >"$cups/conf/cupsd.conf" <<EOF
Listen $cups/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
cupsd -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
cat >"/etc/cups/cups-pdf-$tag.conf" <<EOF
Out $cups/out
AnonDirName $cups/out
Spool $cups/pdf-spool
Log $cups/log
Grp root
EOF
lpadmin -p VUDI_PDF -E -v "cups-pdf:/$tag" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null

# ---- the installation: the staged program with an empty firm list
cp -r "$stage" "$work/program"
rm -f "$work/program/FIRMS.DBF" "$work/program/config.xpf" "$work/program"/*.png
mkdir -p "$work/data"
"$build/vudi/vudi_stage" firm-list "$work/program"
"$build/vudi/vudi_stage" registry "$work/registry.ini" "$work/program" "$work/data"
export VUDI_REGISTRY=$work/registry.ini

# ---- the screen
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp &
pids+=($!)
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done

start() {
  (cd "$work/program" && exec ./vudi) &
  program=$!
}
ended() { # waits for the program to end
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.1; done
  echo "the program does not end" >&2
  exit 1
}
shows() { # <window title>: waits until a window of that title is shown
  for _ in $(seq 150); do
    xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1 && { sleep 0.5; return 0; }
    sleep 0.1
  done
  echo "the window \"$1\" does not show" >&2
  exit 1
}
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.7}"; }
typed() { xdotool type --delay 50 "$1"; sleep 0.4; }
key() { xdotool key --delay 80 "$@"; sleep 0.5; }
cell() { # a grid cell: the first character opens its editor, Enter stores it
  xdotool type "${1:0:1}"
  sleep 0.6
  xdotool type --delay 40 "${1:1}"
  sleep 0.3
  key Return
}
shot() { # <name> <x> <y> <width> <height>: that part of the screen, at most 640 wide
  import -window root -crop "${4}x${5}+${2}+${3}" +repage "$work/shot.png"
  convert "$work/shot.png" -resize '640x640>' -strip "$docs/$1.png"
  say "docs/$1.png"
}
mkdir -p "$docs"

# ---- first start: a new firm (the screen is laid out for 1280x1024)
start
shows "Избор на фирма за работа"
click 635 516 1.2 # Редакция
click 539 516 1.2 # Нова фирма
typed "$(($(date +%Y) - 1))"
key Tab
typed "Алфа ООД"
click 591 526 1.5 # ОК
click 635 527 1   # the message: ОК
click 731 516 1   # Изход from the firm editor
click 731 516 1   # Изход from the firm choice
ended

# ---- second start: the firm's next year
start
shows "Избор на фирма за работа"
click 635 516 1.2 # Редакция
click 635 516 1.2 # Нова година
click 587 527 1.5 # the question: ОК
click 635 527 1   # the message: ОК
click 731 516 1
click 731 516 1
ended

# ---- third start: the work
start
shows "Избор на фирма за работа"
click 740 479 1 # the firm list opens
click 700 479 1 # Алфа ООД
shot firm-choice 380 445 520 105
click 539 516 3 # Избор
shows "НУВ Документи"

# Системни, Настройки: the printer and its paper, two copies with their copy
# number, the firm's name and БУЛСТАТ
click 364 387 1
click 388 510 2
shows "Настройки"
click 512 385 1 # the printer list
click 512 385 1 # VUDI_PDF
click 522 420 1 # the paper list
key A 4 Return
shot settings 335 270 605 460
click 709 308 1 # the documents' page
click 359 457 0.7
click 375 493 0.7
click 855 308 1 # the firm's page
click 700 385 0.5
typed "Алфа ООД"
click 700 420 0.5
typed "831642181"
click 587 698 1.5 # ОК

# Номенклатури, Банки: a new bank
click 493 387 1
click 493 411 2
shows "Номенклатура: банки"
key Return
click 34 57 1 # РАЗПЛ
key Return
click 76 57 1 # BGN
cell "Първа банка АД"
cell "BG72RZBB91551012345678"
cell "RZBBBGSF"
cell "ул. Витоша 1"
cell "София"
cell "Център"
shot nomenclature 0 0 760 48
click 490 971 1.5 # ОК

# Номенклатури, Контрагенти: a new contractor
click 493 387 1
click 493 431 2
shows "Номенклатура: контрагенти"
cell "Бета ЕООД"
cell "175074752"
cell "BG80BNBG96611020345678"
cell "BNBGBGSD"
cell "Българска народна банка"
cell "ул. Раковски 5"
cell "България"
click 490 971 1.5

# Документи, Вносна бележка: the bank and the contractor picked with F1, the
# amount typed, saved under a name
click 423 387 1
shot main-menu 335 375 600 250
click 460 480 3
shows "Вносна бележка"
key F1
key Return
click 627 338 0.6 # В полза на
key F1
key Return
click 916 543 0.5
typed 1250
click 1154 543 0.5
typed 50
click 647 682 0.5
typed "Иван Петров"
click 647 751 0.5
typed "Вноска по договор 7"
shot editor 100 60 1150 860
click 635 947 1.5 # Запис
typed "Вноска декември"
click 587 516 1.5 # ОК
click 725 947 1.5 # Изход

# Документи, Отваряне на документ: the journal narrowed to this month and the
# type, the document marked, opened and shown in the print preview
click 423 387 1
click 475 411 2
shows "Отваряне на документ"
click 587 339 0.5
typed "$(date +%m%Y)"
click 395 339 1
click 345 360 1 # Вносна бележка
click 381 388 1.5
shot journal 240 310 795 380
click 547 656 2.5 # Отваряне
click 545 947 3   # Печат
shows "Вносна бележка"
shot preview 230 0 820 840
key Escape
click 725 947 1.5
click 700 500 0.5
key Escape
ended
say "done"
