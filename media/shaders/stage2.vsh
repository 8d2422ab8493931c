#version 110
// Stage 2's lit ground. The world position ("icam" is the inverse of the camera's modelview)
// carries the pulses of stage2.fsh; the diffuse term follows GL light 0, which the ground
// drawer points along the light directions of the stage.

uniform mat4 icam;

varying vec3 world;
varying float diffuse;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    world = (icam * eye).xyz;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 light = gl_LightSource[0].position;
    vec3 toLight = normalize(light.w == 0.0 ? light.xyz : light.xyz - eye.xyz);
    diffuse = 0.3 + 0.7 * max(dot(normal, toLight), 0.0);
}
