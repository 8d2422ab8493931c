#pragma once
// Cameras: the projection and modelview matrices they load, kept on the CPU as well.
//
// The simulation projects points with the matrices of the last apply() (as it would read them
// back from GL), so those copies are computed here bit for bit, independent of the GL driver.
// Main thread only.

#include "vesk/CollisionModel.h"
#include "vesk/Object.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {

// A closed pyramid from the eye to the far end of a perspective view: vertex 0 is the eye, 1 to 4
// the far corners (upper right, upper left, lower left, lower right as the camera sees them), and
// six triangles (0,1,2), (0,2,3), (0,3,4), (0,4,1), (1,4,3), (3,2,1) with outward normals.
class ViewFrustum : public SimplePolygonCollisionModel {
public:
    ViewFrustum();

    // position → target with the up vector, near and far distances, vertical field of view in
    // degrees and aspect ratio.
    void rebuild(const vector4& position, const vector4& target, const vector4& up, float zNear, float zFar,
                 float fovyDegrees, float aspect);

    const vector4& getEye() const { return eye_; }
    // Normalised.
    const vector4& getDirection() const { return direction_; }
    float getNear() const { return near_; }
    float getFar() const { return far_; }

private:
    vector4 eye_{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 direction_{0.0f, 0.0f, -1.0f, 0.0f};
    float near_ = 1.0f;
    float far_ = 1000.0f;
};

class Camera : public Object {
public:
    Camera() = default;
    ~Camera() override = default;

    // Computes the projection and modelview matrices from the current settings, keeps them
    // (getProjectionMatrix, getModelviewMatrix) and loads them into GL with loadMatricesGL.
    virtual void apply() = 0;
    virtual void setPosition(float x, float y, float z, float w);
    virtual void setTarget(float x, float y, float z, float w);
    virtual void setUp(float x, float y, float z);
    virtual void setNear(float zNear);
    virtual void setFar(float zFar);

    void setPosition(const vector4& p) { setPosition(p.x, p.y, p.z, p.w); }
    void setTarget(const vector4& t) { setTarget(t.x, t.y, t.z, t.w); }
    void setUp(const vector4& u) { setUp(u.x, u.y, u.z); }

    const vector4& getPosition() const { return position_; }
    const vector4& getTarget() const { return target_; }
    // w = 0.
    const vector4& getUp() const { return up_; }
    float getNear() const { return near_; }
    float getFar() const { return far_; }

    // The matrices for the current settings, as apply would compute them now.
    virtual matrix44 computeProjectionMatrix() const = 0;
    // gluLookAt(position → target, up) applied to the identity.
    matrix44 computeModelviewMatrix() const;

    // The matrices of the last apply (the identity before the first, as in GL).
    const matrix44& getProjectionMatrix() const { return projection_; }
    const matrix44& getModelviewMatrix() const { return modelview_; }

    // A world point on the 640 × 480 screen, y downward, through the matrices of the last apply
    // (see vesk::projectToScreen). False, leaving screen untouched, when it cannot be projected.
    bool projectToScreen(const vector4& world, vector4& screen) const;
    // True only when projectToScreen would succeed inside left <= x <= right, top <= y <= bottom
    // (see ScreenProjector::surelyInside); false when not certain.
    bool surelyProjectsInside(const vector4& world, float left, float top, float right, float bottom) const
    {
        return screen_.surelyInside(world, left, top, right, bottom);
    }

protected:
    // The CPU part of apply: computes and keeps both matrices.
    void updateMatrices();
    // The GL part of apply: loads the kept projection matrix, then the kept modelview matrix,
    // and leaves the matrix mode on modelview.
    void loadMatricesGL() const;

private:
    vector4 position_{0.0f, 0.0f, 100.0f, 1.0f};
    vector4 target_{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 up_{0.0f, 1.0f, 0.0f, 0.0f};
    float near_ = 1.0f;
    float far_ = 1000.0f;
    matrix44 projection_;
    matrix44 modelview_;
    // Both matrices widened once per apply: every piece of debris projects itself every step.
    ScreenProjector screen_;
};

// glOrtho(left, right, bottom, top, near, far).
class OrthographicCamera : public Camera {
public:
    void apply() override;
    virtual void setScreen(float left, float right, float bottom, float top);

    matrix44 computeProjectionMatrix() const override;

    float getLeft() const { return left_; }
    float getRight() const { return right_; }
    float getBottom() const { return bottom_; }
    float getTop() const { return top_; }

private:
    float left_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
    float top_ = 0.0f;
};

// gluPerspective(field of view, aspect, near, far), with a view frustum for visibility tests.
class PerspectiveCamera : public Camera {
public:
    PerspectiveCamera();
    ~PerspectiveCamera() override = default;

    void apply() override;
    void setPosition(float x, float y, float z, float w) override;
    void setTarget(float x, float y, float z, float w) override;
    void setUp(float x, float y, float z) override;
    void setNear(float zNear) override;
    void setFar(float zFar) override;
    // The frustum, rebuilt first when a setting changed since it was last built.
    virtual ViewFrustum& getViewFrustum();

    using Camera::setPosition;
    using Camera::setTarget;
    using Camera::setUp;

    void setFieldOfView(float degrees);
    void setAspect(float aspect);
    float getFieldOfView() const { return fieldOfView_; }
    float getAspect() const { return aspect_; }

    matrix44 computeProjectionMatrix() const override;

private:
    float fieldOfView_ = 60.0f;
    float aspect_ = 4.0f / 3.0f;
    bool frustumDirty_ = true;
    Ref<ViewFrustum> frustum_;
};

} // namespace vesk
