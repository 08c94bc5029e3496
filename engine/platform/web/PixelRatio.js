// The device pixels the game draws per CSS pixel: the screen's, at most the page's
// Module.maxPixelRatio. A phone at 3x has nine device pixels to each CSS one, and the
// shoe's shading on all of them costs more frame time than the sharpness is worth.
// SDL sizes the canvas by this, so the whole game follows one number.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    var cap = Module["maxPixelRatio"];
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },
});
