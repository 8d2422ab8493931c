#version 110
// Blocks of the title and stage 5 backgrounds. "icam" is the inverse of the camera's modelview,
// so icam * modelview * vertex is the vertex in the background's own world, where the bands of
// light of title.fsh run.

uniform mat4 icam;

varying vec3 world;
varying float facing;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    world = (icam * (gl_ModelViewMatrix * gl_Vertex)).xyz;
    // Faces turned towards the eye light up more than those seen edge-on.
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    facing = 0.35 + 0.65 * abs(normal.z);
}
