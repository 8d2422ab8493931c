/*
 * Turns camera settings into matrices and, for perspective views, into a pyramid mesh. Setters
 * only store values; apply() computes both matrices, keeps them and loads them into GL, and
 * projectToScreen works from those kept copies, so a changed setting does not show there until the
 * next apply(). The perspective camera's frustum follows its own path: setters mark it out of date
 * and getViewFrustum() rebuilds it from the current settings, whether or not apply() has run.
 */
#include "vesk/Camera.h"

#include <utility>
#include <vector>

namespace vesk {

ViewFrustum::ViewFrustum()
{
    rebuild(vector4(0.0f, 0.0f, 100.0f, 1.0f), vector4(0.0f, 0.0f, 0.0f, 1.0f), vector4(0.0f, 1.0f, 0.0f, 0.0f),
            1.0f, 1000.0f, 60.0f, 4.0f / 3.0f);
}

// Position and target must differ, and up must not be parallel to the line between them, because
// the axes come from normalising that difference and its cross products.
void ViewFrustum::rebuild(const vector4& position, const vector4& target, const vector4& up, float zNear,
                          float zFar, float fovyDegrees, float aspect)
{
    const vector4 p(position.x, position.y, position.z, 1.0f);
    const vector4 d = normalise(target - p);
    eye_ = p;
    direction_ = d;
    near_ = zNear;
    far_ = zFar;

    // Horizontal points to the camera's right. Vertical is up made perpendicular to the view
    // direction, so the up passed in need not be.
    const vector4 horizontal = normalise(cross(d, up));
    const vector4 vertical = normalise(cross(horizontal, d));

    // Turning d by more than 90° about the horizontal axis gives the normals of the upper and
    // lower planes, about the vertical axis those of the left and right planes; all face outward.
    const float vertAngle = fovyDegrees / 2.0f + 90.0f;
    // With 60 degrees and an aspect of 4/3 this is 40 + 90 = 130, and the vertical angle is 30 +
    // 90 = 120.
    const float horizAngle = fovyDegrees * aspect / 2.0f + 90.0f;
    const vector4 upper = transformDirection(rotationMatrix(vertAngle, horizontal.x, horizontal.y, horizontal.z), d);
    const vector4 lower = transformDirection(rotationMatrix(-vertAngle, horizontal.x, horizontal.y, horizontal.z), d);
    const vector4 left = transformDirection(rotationMatrix(horizAngle, vertical.x, vertical.y, vertical.z), d);
    const vector4 right = transformDirection(rotationMatrix(-horizAngle, vertical.x, vertical.y, vertical.z), d);

    // A corner lies opposite the two plane normals it is built from.
    auto corner = [&](const vector4& n1, const vector4& n2) { return p - (n1 + n2) * zFar; };
    // Seen along −z with the default angles, lower is about (0, −0.87, 0.5) and left (−0.77, 0,
    // 0.64). For zFar 1000 the first corner is then the eye plus about (766, 866, −1143).
    std::vector<vector4> vertices = {
        p,
        corner(lower, left),  // upper right
        corner(lower, right), // upper left
        corner(upper, right), // lower left
        corner(upper, left),  // lower right
    };
    // The first four triangles are the sides around the eye, the last two the far face. They index
    // the vertices above, so both orders must change together.
    static const std::vector<Triangle> triangles = {
        {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 4, 3}, {3, 2, 1},
    };
    setMesh(std::move(vertices), triangles);
}

void Camera::setPosition(float x, float y, float z, float w) { position_ = vector4(x, y, z, w); }
void Camera::setTarget(float x, float y, float z, float w) { target_ = vector4(x, y, z, w); }
void Camera::setUp(float x, float y, float z) { up_ = vector4(x, y, z, 0.0f); }
void Camera::setNear(float zNear) { near_ = zNear; }
void Camera::setFar(float zFar) { far_ = zFar; }

matrix44 Camera::computeModelviewMatrix() const { return lookAtMatrix(position_, target_, up_); }

void Camera::updateMatrices()
{
    projection_ = computeProjectionMatrix();
    modelview_ = computeModelviewMatrix();
    // Must come last, since it is built from the two matrices just stored.
    screen_ = ScreenProjector(modelview_, projection_);
}

bool Camera::projectToScreen(const vector4& world, vector4& screen) const
{
    return screen_.toScreen(world, screen);
}

void OrthographicCamera::apply()
{
    updateMatrices();
    loadMatricesGL();
}

// The four sides start at zero, and an orthographic projection divides by right − left and top −
// bottom, so call this before the first apply().
void OrthographicCamera::setScreen(float left, float right, float bottom, float top)
{
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
}

matrix44 OrthographicCamera::computeProjectionMatrix() const
{
    return orthographicMatrix(left_, right_, bottom_, top_, getNear(), getFar());
}

PerspectiveCamera::PerspectiveCamera() : frustum_(new ViewFrustum) {}

void PerspectiveCamera::apply()
{
    updateMatrices();
    loadMatricesGL();
}

// The vector4 overload in Camera forwards to this virtual one, so it marks the frustum too.
void PerspectiveCamera::setPosition(float x, float y, float z, float w)
{
    Camera::setPosition(x, y, z, w);
    frustumDirty_ = true;
}

void PerspectiveCamera::setTarget(float x, float y, float z, float w)
{
    Camera::setTarget(x, y, z, w);
    frustumDirty_ = true;
}

void PerspectiveCamera::setUp(float x, float y, float z)
{
    Camera::setUp(x, y, z);
    frustumDirty_ = true;
}

void PerspectiveCamera::setNear(float zNear)
{
    Camera::setNear(zNear);
    frustumDirty_ = true;
}

void PerspectiveCamera::setFar(float zFar)
{
    Camera::setFar(zFar);
    frustumDirty_ = true;
}

void PerspectiveCamera::setFieldOfView(float degrees)
{
    fieldOfView_ = degrees;
    frustumDirty_ = true;
}

void PerspectiveCamera::setAspect(float aspect)
{
    aspect_ = aspect;
    frustumDirty_ = true;
}

// The same object is rebuilt in place, so a reference kept from an earlier call changes with it.
ViewFrustum& PerspectiveCamera::getViewFrustum()
{
    if (frustumDirty_) {
        frustum_->rebuild(getPosition(), getTarget(), getUp(), getNear(), getFar(), fieldOfView_, aspect_);
        frustumDirty_ = false;
    }
    return *frustum_;
}

matrix44 PerspectiveCamera::computeProjectionMatrix() const
{
    return perspectiveMatrix(fieldOfView_, aspect_, getNear(), getFar());
}

} // namespace vesk
