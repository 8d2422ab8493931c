/*
 * Copies GL matrices and the viewport into members on construction and loads them back on
 * destruction, so nested guards unwind in reverse order.
 */
#include "vesk/MatrixSaver.h"

#include <GL/glew.h>

namespace vesk {

MatrixSaver::MatrixSaver(unsigned int mode) : mode_(mode)
{
    glGetFloatv(mode == GL_PROJECTION ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, matrix_);
}

MatrixSaver::~MatrixSaver()
{
    GLint current = GL_MODELVIEW;
    // glLoadMatrixf() writes to the current mode's matrix, so the mode is switched for it and then
    // put back.
    glGetIntegerv(GL_MATRIX_MODE, &current);
    glMatrixMode(mode_);
    glLoadMatrixf(matrix_);
    glMatrixMode(static_cast<GLenum>(current));
}

ModelviewMatrixSaver::ModelviewMatrixSaver() : MatrixSaver(GL_MODELVIEW) {}

ProjectionMatrixSaver::ProjectionMatrixSaver() : MatrixSaver(GL_PROJECTION) {}

ViewportSaver::ViewportSaver() { glGetIntegerv(GL_VIEWPORT, viewport_); }

ViewportSaver::~ViewportSaver() { glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]); }

} // namespace vesk
