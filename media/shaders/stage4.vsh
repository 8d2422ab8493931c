#version 110
// Stage 4's blocks in their own world ("icam" is the inverse of the camera's modelview): the
// colour of stage4.fsh is fixed to the world, so it slides over the boxes as they scroll.

uniform mat4 icam;

varying vec3 world;
varying float facing;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    world = (icam * (gl_ModelViewMatrix * gl_Vertex)).xyz;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    facing = 0.4 + 0.6 * abs(normal.z);
}
