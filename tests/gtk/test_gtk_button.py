"""The GTK button from Python through GObject introspection: made from its
properties, driven, its signals counted and its pixels compared with what
`vitrel render` draws for the same button."""

import ctypes
import os
import subprocess
import time

import gi
import pytest

gi.require_version("Gdk", "4.0")
gi.require_version("Gtk", "4.0")
gi.require_version("Vitrel", "1.0")
from gi.repository import GLib, Gdk, Gtk, Vitrel  # noqa: E402

WIDTH, HEIGHT = 80, 30


def turn(until=lambda: False, limit=2.0):
    """Turns the main loop until `until` holds or `limit` seconds pass (a
    bound for a report that never comes)."""
    end = time.monotonic() + limit
    context = GLib.MainContext.default()
    while not until() and time.monotonic() < end:
        context.iteration(False)
    return until()


@pytest.fixture
def window():
    Gtk.init()
    made = Gtk.Window()
    yield made
    made.destroy()
    turn(limit=0.05)


def show(window, button):
    fixed = Gtk.Fixed()
    fixed.put(button, 10, 10)
    window.set_child(fixed)
    window.present()
    assert turn(lambda: button.get_mapped() and button.get_width() == WIDTH)
    window.set_focus(None)
    return fixed


# PyGObject cannot wrap GSK's render nodes, so the node the widget gives
# its parent is rendered to a texture through GTK's C interface.
_gtk = ctypes.CDLL("libgtk-4.so.1")
_gtk.gtk_snapshot_free_to_node.restype = ctypes.c_void_p
_gtk.gtk_snapshot_free_to_node.argtypes = [ctypes.c_void_p]
_gtk.gsk_renderer_render_texture.restype = ctypes.c_void_p
_gtk.gsk_renderer_render_texture.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
_gtk.gdk_texture_download.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]
_gtk.gsk_render_node_unref.argtypes = [ctypes.c_void_p]
_gtk.g_object_unref.argtypes = [ctypes.c_void_p]
_gtk.g_object_ref.restype = ctypes.c_void_p
_gtk.g_object_ref.argtypes = [ctypes.c_void_p]
ctypes.pythonapi.PyCapsule_GetPointer.restype = ctypes.c_void_p
ctypes.pythonapi.PyCapsule_GetPointer.argtypes = [ctypes.py_object, ctypes.c_char_p]


def _pointer(gobject):
    return ctypes.pythonapi.PyCapsule_GetPointer(gobject.__gpointer__, None)


def rendered(window, parent, button):
    """The button as its window's renderer draws it: premultiplied ARGB32
    in native byte order, as bytes."""
    snapshot = Gtk.Snapshot()
    parent.snapshot_child(button, snapshot)
    # The snapshot is ours to free: keep a reference beside PyGObject's.
    node = _gtk.gtk_snapshot_free_to_node(_gtk.g_object_ref(_pointer(snapshot)))
    assert node
    viewport = (ctypes.c_float * 4)(10, 10, WIDTH, HEIGHT)  # the button's place in its parent
    texture = _gtk.gsk_renderer_render_texture(_pointer(window.get_renderer()), node, viewport)
    pixels = ctypes.create_string_buffer(WIDTH * HEIGHT * 4)
    _gtk.gdk_texture_download(texture, pixels, WIDTH * 4)
    _gtk.g_object_unref(texture)
    _gtk.gsk_render_node_unref(node)
    return pixels.raw


def render_tool(*options):
    """What `vitrel render` draws, as premultiplied ARGB32 bytes."""
    png = subprocess.run([os.environ["VITREL_TOOL"], "render", "--size", f"{WIDTH}x{HEIGHT}", *options, "-o", "-"],
                         check=True, capture_output=True).stdout
    texture = Gdk.Texture.new_from_bytes(GLib.Bytes.new(png))
    pixels = ctypes.create_string_buffer(WIDTH * HEIGHT * 4)
    _gtk.gdk_texture_download(_pointer(texture), pixels, WIDTH * 4)
    return pixels.raw


@pytest.mark.parametrize("style,name", [
    (Vitrel.Style.XP_BUTTON, "XP_Button"),
    (Vitrel.Style.XP_TOOLBAR_BUTTON, "XP_ToolBarButton"),
    (Vitrel.Style.CRYSTAL, "Crystal"),
    (Vitrel.Style.ICE_BLOCK, "IceBlock"),
])
def test_pixels_are_those_vitrel_render_draws(window, style, name):
    button = Vitrel.GtkButton(label="_Save", button_style=style)
    # The tool's container is the system button face.
    face = Gdk.RGBA()
    assert face.parse("#D4D0C8")
    button.set_container_color(face)
    button.set_size_request(WIDTH, HEIGHT)
    parent = show(window, button)
    shown = rendered(window, parent, button)
    centre = (HEIGHT // 2 * WIDTH + WIDTH // 2) * 4
    assert shown[centre + 3] == 0xFF, "the button's face is not drawn"
    assert shown == render_tool("--style", name, "--caption", "Save")


def test_properties_read_back_and_notify(window):
    button = Vitrel.GtkButton(label="_Save", button_style=Vitrel.Style.CRYSTAL)
    assert button.props.caption == "Save"
    assert button.props.button_style == Vitrel.Style.CRYSTAL
    assert isinstance(button, Gtk.Button)
    seen = []
    button.connect("notify", lambda _, pspec: seen.append(pspec.name))
    button.props.picture_alignment = Vitrel.PictureAlignment.LEFT
    button.props.color_bright = 0x336699
    button.props.checked = True
    button.set_caption("Open")
    assert button.get_label() == "Open"
    assert seen.count("picture-alignment") == 1
    assert seen.count("color-bright") == 1
    assert seen.count("checked") == 1
    assert seen.count("caption") == 1
    button.props.checked = True
    assert seen.count("checked") == 1


def test_activation_clicks_once_and_hover_signals_come(window):
    button = Vitrel.GtkButton(label="_Go")
    button.set_size_request(WIDTH, HEIGHT)
    clicks, leaves = [], []
    button.connect("clicked", lambda _: clicks.append(1))
    button.connect("mouse-leave", lambda _: leaves.append(1))
    show(window, button)
    assert turn(lambda: leaves)  # the first tick's leave
    button.activate()
    assert turn(lambda: clicks) and len(clicks) == 1
    window.set_default_widget(button)
    window.activate_default()
    assert turn(lambda: len(clicks) == 2)
