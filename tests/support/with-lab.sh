#!/usr/bin/env bash
# with-lab.sh [--display|--wm] [--atspi] [--ports|--fixed-ports] COMMAND...: runs COMMAND in
# the lab of scripts/lab.sh, on a display of its own (Xvfb, the number chosen by the server;
# with openbox as window manager for --wm), with the AT-SPI bus for --atspi (under
# dbus-run-session), with a free block of ports in VANDREL_PORTS for --ports or the production
# ones for --fixed-ports. What was started for it ends with the command.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lab.sh"
lab_begin run
while :; do
    case "${1:-}" in
    --display) lab_start_x --bare ;;
    --wm) lab_start_x ;;
    --atspi) lab_start_atspi ;;
    --ports) lab_ports ;;
    --fixed-ports) lab_ports fixed ;;
    *) break ;;
    esac
    shift
done
"$@"
