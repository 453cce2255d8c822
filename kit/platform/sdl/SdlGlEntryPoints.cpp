// OpenGL's entry points as the kit and its tests call them, each fetched from the GL
// library on its first use once a GL window has loaded it. Nothing links the library,
// so a program that draws on the CPU never maps it; a call before any GL window does
// nothing and answers zero.
#include "kit/platform/sdl/SdlGlEntryPoints.h"

#include <GL/gl.h>

namespace {

// Defines OpenGL functions under their own names and signatures, so that code written against
// GL/gl.h reaches these wrappers instead of a linked library. Each wrapper keeps a pointer of its
// own in a function-local static, has Resolve fill it through the one lookup they all share, and
// passes its arguments on unchanged. SetLookup has to come before the first call that is meant to
// draw or answer. Nothing here is locked, so the lookup must be in place before another thread
// calls in.
SdlGlEntryPoints::ProcLookup lookup = nullptr;

// The reference is to the caller's static, so a pointer found here lasts for later calls. A
// template because GL functions differ in type: Function is deduced from that static, and the cast
// gives the looked-up address the same type.
template <typename Function>
bool Resolve(Function& function, const char* name) {
    // Asks only while the pointer is null. A name the lookup could not find is therefore asked for
    // again at the next call, while a found one costs just this test.
    if (!function && lookup) function = reinterpret_cast<Function>(lookup(name));
    // False both without a lookup and for a name it did not find; the wrappers treat the two
    // alike.
    return function != nullptr;
}

}  // namespace

namespace SdlGlEntryPoints {
// Reaches only functions not yet resolved: if glClear has run through one lookup, it keeps that
// pointer after another is set, or null, while a function still unresolved uses the new value.
void SetLookup(ProcLookup found) { lookup = found; }
}  // namespace SdlGlEntryPoints

void GLAPIENTRY glEnable(GLenum cap) {
    // decltype takes the type, calling convention included, from the header's declaration and
    // evaluates nothing, so naming the wrapper inside itself neither calls it nor takes its
    // address at run time.
    static decltype(&::glEnable) fn = nullptr;
    // The string must match the wrapper's name exactly. The compiler checks only the type:
    // "glDisable" here would build just as well and switch the capability the wrong way.
    if (Resolve(fn, "glEnable")) fn(cap);
}

void GLAPIENTRY glDisable(GLenum cap) {
    static decltype(&::glDisable) fn = nullptr;
    if (Resolve(fn, "glDisable")) fn(cap);
}

void GLAPIENTRY glVertex2i(GLint x, GLint y) {
    static decltype(&::glVertex2i) fn = nullptr;
    if (Resolve(fn, "glVertex2i")) fn(x, y);
}

void GLAPIENTRY glVertex3i(GLint x, GLint y, GLint z) {
    static decltype(&::glVertex3i) fn = nullptr;
    if (Resolve(fn, "glVertex3i")) fn(x, y, z);
}

void GLAPIENTRY glTexCoord2f(GLfloat s, GLfloat t) {
    static decltype(&::glTexCoord2f) fn = nullptr;
    if (Resolve(fn, "glTexCoord2f")) fn(s, t);
}

void GLAPIENTRY glMatrixMode(GLenum mode) {
    static decltype(&::glMatrixMode) fn = nullptr;
    if (Resolve(fn, "glMatrixMode")) fn(mode);
}

void GLAPIENTRY glLoadIdentity(void) {
    static decltype(&::glLoadIdentity) fn = nullptr;
    if (Resolve(fn, "glLoadIdentity")) fn();
}

void GLAPIENTRY glClear(GLbitfield mask) {
    static decltype(&::glClear) fn = nullptr;
    if (Resolve(fn, "glClear")) fn(mask);
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    static decltype(&::glClearColor) fn = nullptr;
    if (Resolve(fn, "glClearColor")) fn(red, green, blue, alpha);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    static decltype(&::glViewport) fn = nullptr;
    if (Resolve(fn, "glViewport")) fn(x, y, width, height);
}

void GLAPIENTRY glReadBuffer(GLenum mode) {
    static decltype(&::glReadBuffer) fn = nullptr;
    if (Resolve(fn, "glReadBuffer")) fn(mode);
}

void GLAPIENTRY glEnd(void) {
    static decltype(&::glEnd) fn = nullptr;
    if (Resolve(fn, "glEnd")) fn();
}

void GLAPIENTRY glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    static decltype(&::glColor4f) fn = nullptr;
    if (Resolve(fn, "glColor4f")) fn(red, green, blue, alpha);
}

void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
    static decltype(&::glBlendFunc) fn = nullptr;
    if (Resolve(fn, "glBlendFunc")) fn(sfactor, dfactor);
}

void GLAPIENTRY glBegin(GLenum mode) {
    static decltype(&::glBegin) fn = nullptr;
    if (Resolve(fn, "glBegin")) fn(mode);
}

void GLAPIENTRY glPixelStorei(GLenum pname, GLint param) {
    static decltype(&::glPixelStorei) fn = nullptr;
    // The setting stays in the context and shapes later pixel transfers. With GL's default
    // alignment of 4, a row of three RGB byte pixels takes 12 bytes, not 9.
    if (Resolve(fn, "glPixelStorei")) fn(pname, param);
}

void GLAPIENTRY glVertex2f(GLfloat x, GLfloat y) {
    static decltype(&::glVertex2f) fn = nullptr;
    if (Resolve(fn, "glVertex2f")) fn(x, y);
}

void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    static decltype(&::glTranslatef) fn = nullptr;
    if (Resolve(fn, "glTranslatef")) fn(x, y, z);
}

void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
    static decltype(&::glTexParameteri) fn = nullptr;
    if (Resolve(fn, "glTexParameteri")) fn(target, pname, param);
}

void GLAPIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    static decltype(&::glTexParameterf) fn = nullptr;
    if (Resolve(fn, "glTexParameterf")) fn(target, pname, param);
}

void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             GLvoid* pixels) {
    static decltype(&::glReadPixels) fn = nullptr;
    // Unresolved, this leaves the caller's buffer as it was, so its old contents must not be taken
    // for pixels read.
    if (Resolve(fn, "glReadPixels")) fn(x, y, width, height, format, type, pixels);
}

void GLAPIENTRY glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val,
                        GLdouble far_val) {
    static decltype(&::glOrtho) fn = nullptr;
    // GL multiplies this into the current matrix, so a caller wanting a fresh projection calls
    // glLoadIdentity first.
    if (Resolve(fn, "glOrtho")) fn(left, right, bottom, top, near_val, far_val);
}

GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
    static decltype(&::glIsEnabled) fn = nullptr;
    // GLboolean{} is zero, which is GL_FALSE: without GL every capability reads as disabled.
    return Resolve(fn, "glIsEnabled") ? fn(cap) : GLboolean{};
}

const GLubyte* GLAPIENTRY glGetString(GLenum name) {
    static decltype(&::glGetString) fn = nullptr;
    // Null rather than an empty string, so callers test the result before searching it.
    return Resolve(fn, "glGetString") ? fn(name) : nullptr;
}

void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    static decltype(&::glColor3f) fn = nullptr;
    if (Resolve(fn, "glColor3f")) fn(red, green, blue);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
    static decltype(&::glBindTexture) fn = nullptr;
    if (Resolve(fn, "glBindTexture")) fn(target, texture);
}

void GLAPIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    static decltype(&::glScissor) fn = nullptr;
    if (Resolve(fn, "glScissor")) fn(x, y, width, height);
}

void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) {
    static decltype(&::glGetIntegerv) fn = nullptr;
    // Writes nothing when unresolved; a caller that reads params afterwards must have set them
    // beforehand.
    if (Resolve(fn, "glGetIntegerv")) fn(pname, params);
}

void GLAPIENTRY glDrawBuffer(GLenum mode) {
    static decltype(&::glDrawBuffer) fn = nullptr;
    if (Resolve(fn, "glDrawBuffer")) fn(mode);
}

void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    static decltype(&::glTexImage2D) fn = nullptr;
    // A null pixels is passed on too: GL then allocates the texture without filling it, for
    // glTexSubImage2D to do later.
    if (Resolve(fn, "glTexImage2D")) fn(target, level, internalFormat, width, height, border, format, type, pixels);
}

void GLAPIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) {
    static decltype(&::glScalef) fn = nullptr;
    if (Resolve(fn, "glScalef")) fn(x, y, z);
}

void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    static decltype(&::glRotatef) fn = nullptr;
    if (Resolve(fn, "glRotatef")) fn(angle, x, y, z);
}

void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    static decltype(&::glGenTextures) fn = nullptr;
    // Unresolved, the names are not written, so an array that was not zeroed beforehand holds no
    // usable names.
    if (Resolve(fn, "glGenTextures")) fn(n, textures);
}

void GLAPIENTRY glFlush(void) {
    static decltype(&::glFlush) fn = nullptr;
    if (Resolve(fn, "glFlush")) fn();
}

void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const GLvoid* pixels) {
    static decltype(&::glTexSubImage2D) fn = nullptr;
    if (Resolve(fn, "glTexSubImage2D")) fn(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void GLAPIENTRY glShadeModel(GLenum mode) {
    static decltype(&::glShadeModel) fn = nullptr;
    if (Resolve(fn, "glShadeModel")) fn(mode);
}

void GLAPIENTRY glPushMatrix(void) {
    static decltype(&::glPushMatrix) fn = nullptr;
    if (Resolve(fn, "glPushMatrix")) fn();
}

void GLAPIENTRY glPopMatrix(void) {
    static decltype(&::glPopMatrix) fn = nullptr;
    if (Resolve(fn, "glPopMatrix")) fn();
}

GLboolean GLAPIENTRY glIsTexture(GLuint texture) {
    static decltype(&::glIsTexture) fn = nullptr;
    return Resolve(fn, "glIsTexture") ? fn(texture) : GLboolean{};
}

void GLAPIENTRY glGetFloatv(GLenum pname, GLfloat* params) {
    static decltype(&::glGetFloatv) fn = nullptr;
    if (Resolve(fn, "glGetFloatv")) fn(pname, params);
}

GLenum GLAPIENTRY glGetError(void) {
    static decltype(&::glGetError) fn = nullptr;
    // Zero is GL_NO_ERROR, so a loop that drains errors ends without GL as well; it also means
    // that this answer alone does not show that GL is loaded.
    return Resolve(fn, "glGetError") ? fn() : GLenum{};
}

void GLAPIENTRY glFinish(void) {
    static decltype(&::glFinish) fn = nullptr;
    if (Resolve(fn, "glFinish")) fn();
}

void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    static decltype(&::glDeleteTextures) fn = nullptr;
    // The array is only read, so the caller's names keep their values after deletion and must be
    // cleared there if they are tested later.
    if (Resolve(fn, "glDeleteTextures")) fn(n, textures);
}
