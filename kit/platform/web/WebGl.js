// The few OpenGL 1.1 calls of the kit that WebGL 1 spells differently; linked
// with --js-library, so these replace the emulation's own versions.
mergeInto(LibraryManager.library, {
  // WebGL 1 reads from the one drawing buffer the frame is drawn into.
  glReadBuffer: function (mode) {},

  // Desktop GL_CLAMP has no WebGL twin; the kit's pictures never sample the
  // border colour, so clamping to the edge draws the same pixels.
  glTexParameteri__deps: ['$GL'],
  glTexParameteri: function (target, pname, param) {
    GLctx.texParameteri(target, pname, param == 0x2900 /* GL_CLAMP */ ? 0x812F /* CLAMP_TO_EDGE */ : param);
  },

  // WebGL 1 wants the internal format to equal the format: the kit's texels are
  // always RGBA bytes, and an RGB texture of opaque texels samples the same.
  glTexImage2D__deps: ['$GL'],
  glTexImage2D: function (target, level, internalFormat, width, height, border, format, type, pixels) {
    var data = null;
    if (pixels) {
      var bytes = format == 0x1908 /* RGBA */ ? 4 : 3;
      data = HEAPU8.subarray(pixels, pixels + width * height * bytes);
    }
    GLctx.texImage2D(target, level, format, width, height, border, format, type, data);
  },
});
