/*
 * Turns a vertex and a fragment source into one linked program, whose name is stored only once the
 * link has succeeded. Build drops the previous program first, then sends both stages through
 * Compile and links the results. A failed step deletes the objects made so far and leaves name_ at
 * 0, so the old program is gone even when the new one fails.
 */
#include "platform/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace platform {

namespace {

// The stage's shader, or 0 with the driver's message in `error`.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // Keeps at least one zero byte, so a log length of 0 still yields a terminated string for the
  // assignment to error.
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  Release();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // GL only flags an attached shader for deletion and frees it along with the program, so the
  // paths below have just the program to clean up.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteProgram(program);
    return false;
  }
  name_ = program;
  return true;
}

void GlProgram::Release() {
  if (name_) glDeleteProgram(name_);
  // The reset makes a repeated call harmless, such as the destructor's after an explicit Release.
  name_ = 0;
}

std::int32_t GlProgram::Uniform(const char* name) const {
  return name_ ? glGetUniformLocation(name_, name) : -1;
}

}  // namespace platform
