#pragma once
// Scoped guards of the GL matrix stacks and the viewport: what they save on construction is put
// back on destruction, without using the GL stacks (whose depth is small). Main thread only.

#include "vesk/Object.h"

namespace vesk {

class MatrixSaver : public Object {
public:
    // Loads the saved matrix into its own mode, then returns to the mode current at that moment.
    ~MatrixSaver() override;
    MatrixSaver(const MatrixSaver&) = delete;
    MatrixSaver& operator=(const MatrixSaver&) = delete;

    unsigned int getMode() const { return mode_; }
    const float* getMatrix() const { return matrix_; }

protected:
    // GL_MODELVIEW or GL_PROJECTION.
    explicit MatrixSaver(unsigned int mode);

private:
    unsigned int mode_;
    float matrix_[16];
};

class ModelviewMatrixSaver : public MatrixSaver {
public:
    ModelviewMatrixSaver();
};

class ProjectionMatrixSaver : public MatrixSaver {
public:
    ProjectionMatrixSaver();
};

// Saves the modelview and projection matrices and the viewport; puts back the viewport, then the
// projection, then the modelview matrix.
class ViewportSaver {
public:
    ViewportSaver();
    ~ViewportSaver();
    ViewportSaver(const ViewportSaver&) = delete;
    ViewportSaver& operator=(const ViewportSaver&) = delete;

private:
    // Members are restored in reverse order: projection, then modelview.
    ModelviewMatrixSaver modelview_;
    ProjectionMatrixSaver projection_;
    int viewport_[4];
};

} // namespace vesk
