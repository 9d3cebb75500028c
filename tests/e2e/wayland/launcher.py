#!/usr/bin/python3
"""A desktop's launcher, as the tests need one: a GTK window of one colour,
magenta, by which the tests find it on the screen. Clicked, it prints the
activation token of that click on standard output, as a launcher hands one
to the program it starts, and stays, as a launcher does."""
import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, Gtk  # noqa: E402


def clicked(area, event):
    area.disconnect_by_func(clicked)
    context = area.get_display().get_app_launch_context()
    context.set_timestamp(event.time)
    program = Gio.AppInfo.create_from_commandline("moravel", "Moravel",
                                                  Gio.AppInfoCreateFlags.NONE)
    print(context.get_startup_notify_id(program, []), flush=True)


style = Gtk.CssProvider()
style.load_from_data(b".launcher { background-color: #ff00ff; }")
Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), style,
                                         Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
window = Gtk.Window(title="Launcher")
area = Gtk.EventBox()
area.set_size_request(240, 160)
area.get_style_context().add_class("launcher")
area.connect("button-press-event", clicked)
window.add(area)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
