// The least memory a program that draws through an SDL window's GL context costs on
// this machine's GL: a window of the game's size, one texture drawn blended a hundred
// times a frame for a hundred frames. The game's own figures are read against it.
// Usage: zirp_gl_floor [TEXTURE_SIDE]   (16 by default; 1024 is the size of a sheet)
// Prints peak, anonymous, file-backed and shared resident memory after each stage.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void PrintMemory(const char* stage) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    std::printf("%-16s", stage);
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        for (const char* field : {"VmHWM:", "RssAnon:", "RssFile:", "RssShmem:"}) {
            if (std::strncmp(line, field, std::strlen(field)) == 0) {
                long kib = 0;
                std::sscanf(line + std::strlen(field), "%ld", &kib);
                std::printf("  %s %6.1f MiB", field, double(kib) / 1024.0);
            }
        }
    }
    std::printf("\n");
    std::fclose(status);
}

}  // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? std::atoi(argv[1]) : 16;
    if (side <= 0 || side > 4096) {
        std::fprintf(stderr, "usage: zirp_gl_floor [TEXTURE_SIDE from 1 to 4096]\n");
        return 2;
    }
    PrintMemory("start");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "zirp_gl_floor: %s\n", SDL_GetError());
        return 1;
    }
    PrintMemory("video");
    SDL_Window* window = SDL_CreateWindow("zirp_gl_floor", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "zirp_gl_floor: %s\n", SDL_GetError());
        return 1;
    }
    PrintMemory("GL context");

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    {
        std::vector<unsigned char> texels(size_t(side) * size_t(side) * 4);
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 7);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, 640, 480, 0, -1, 1);
    for (int frame = 0; frame < 100; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int quad = 0; quad < 100; ++quad) {
            const float x = float(quad * 5), y = float(quad * 3);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0), glVertex2f(x, y);
            glTexCoord2f(1, 0), glVertex2f(x + 64, y);
            glTexCoord2f(1, 1), glVertex2f(x + 64, y + 64);
            glTexCoord2f(0, 1), glVertex2f(x, y + 64);
            glEnd();
        }
        SDL_GL_SwapWindow(window);
    }
    PrintMemory("drawn");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
