/*
 * Creates each model as a VertexBufferObject with its own vertex count, format and stride; plane
 * and cube then get their vertices written between map() and unmap(), while generic is returned as
 * created.
 */
#include "media/BuiltinModels.h"

#include <GL/glew.h>

#include <cstring>

#include "media/VertexBufferObject.h"
#include "vesk/BoxQuads.h"
#include "vesk/vector4.h"

namespace trenzel {

vesk::Ref<VertexBufferObject> makePlaneModel(unsigned int usage)
{
    // Five 4-byte floats a vertex make 20 bytes, so the 4 vertices take 80, exactly the size of
    // planeVertices copied in below.
    vesk::Ref<VertexBufferObject> model(
        new VertexBufferObject(planeVertexCount, GL_T2F_V3F, 5 * sizeof(float), usage));
    // A buffer the driver refuses to map stays without data rather than crash.
    if (void* bytes = model->map())
        std::memcpy(bytes, planeVertices.data(), sizeof planeVertices);
    model->unmap();
    return model;
}

vesk::Ref<VertexBufferObject> makeCubeModel(unsigned int usage)
{
    vesk::Ref<VertexBufferObject> model(
        new VertexBufferObject(vesk::boxQuadVertexCount, GL_N3F_V3F, 6 * sizeof(float), usage));
    const float a = cubeHalfSide;
    if (void* bytes = model->map())
        vesk::boxToQuads(vesk::vector4::point(a, a, a), vesk::vector4::point(-a, -a, -a), static_cast<float*>(bytes));
    model->unmap();
    return model;
}

vesk::Ref<VertexBufferObject> makeGenericModel()
{
    // Usage is fixed at 0, for client memory; 24 vertices of 32 bytes take 768.
    return vesk::Ref<VertexBufferObject>(new VertexBufferObject(genericVertexCount, GL_T2F_N3F_V3F, 8 * sizeof(float), 0));
}

} // namespace trenzel
