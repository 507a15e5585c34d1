#!/usr/bin/env python3
"""Prints what the X pointer shows now, as the XFixes extension gives it:
its size, hot spot and a checksum of its pixels, so that two cursors can be
told apart. Usage: xcursor.py"""
import ctypes
import ctypes.util
import sys
import zlib

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFree.argtypes = [ctypes.c_void_p]
xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event, error = ctypes.c_int(), ctypes.c_int()
if not xfixes.XFixesQueryExtension(display, ctypes.byref(event), ctypes.byref(error)):
    sys.exit("the display has no XFixes extension")
image = xfixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("no cursor image")
c = image.contents
pixels = bytes(
    b for i in range(c.width * c.height) for b in (c.pixels[i] & 0xFFFFFFFF).to_bytes(4, "little"))
print("%dx%d+%d+%d:%08x" % (c.width, c.height, c.xhot, c.yhot, zlib.crc32(pixels)))
x11.XFree(image)
