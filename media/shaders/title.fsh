#version 110
// The painted line walks of the block's texture (opaque where a line runs) lit in "basecolor"
// by bands of light that climb the scene as the frame counter "freq" grows.

uniform sampler2D tex;
uniform float freq;
uniform vec4 basecolor;

varying vec3 world;
varying float facing;

void main()
{
    float line = texture2D(tex, gl_TexCoord[0].st).a;
    float band = 0.5 + 0.5 * sin(world.y * 0.004 - freq * 0.03);
    band *= band;
    band *= band;
    // A faint second wave around the vertical axis keeps neighbouring blocks apart.
    float ripple = 0.5 + 0.5 * sin(length(world.xz) * 0.006 + freq * 0.02);
    float light = line * facing * (0.2 + 0.6 * band + 0.2 * ripple);
    gl_FragColor = vec4(basecolor.rgb * light, basecolor.a);
}
