#!/bin/sh
# Starts the Morvik client for the user who runs it.
#
# The client keeps its settings file and journals in the folder of the path it
# was started by. The installed program lives in a folder shared by every user
# and writable by none, so each user gets an application folder of their own,
# $XDG_DATA_HOME/morvik (~/.local/share/morvik by default), holding a link to
# the installed program, the chime and the settings file; the program is
# started through that link. The user's settings are never replaced, so an
# upgrade of the package keeps them.
set -eu

program=/usr/lib/morvik/morvik
shared=/usr/share/morvik

case "${XDG_DATA_HOME:-}" in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=${HOME:?morvik: HOME is not set}/.local/share ;;
esac
folder=$data_home/morvik

mkdir -p "$data_home"
[ -d "$folder" ] || mkdir -m 700 "$folder"
ln -sfn "$program" "$folder/morvik"
# A chime of the user's own, a file in place of the link, is kept.
if [ -L "$folder/ding.wav" ] || [ ! -e "$folder/ding.wav" ]; then
  ln -sfn "$shared/ding.wav" "$folder/ding.wav"
fi
# The settings file will hold the remembered sign-in: for its user's eyes only.
if [ ! -e "$folder/Stocksoft.ini" ] && [ ! -L "$folder/Stocksoft.ini" ]; then
  (umask 077 && cp "$shared/Stocksoft.ini" "$folder/Stocksoft.ini")
fi

# The borderless window that stays on top and the tray icon behave as they
# should only on X11, and on Wayland desktops through XWayland: Qt is asked
# for its X11 platform unless the user chose one. With no X display at all
# Qt is left to choose, which still runs the client.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -n "${DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=xcb
  export QT_QPA_PLATFORM
fi

# The chime file is opened by its bare name, from the working folder.
cd "$folder"
exec "$folder/morvik" "$@"
