#version 110
// Pulses of green light run along the ground's lines in the direction of the scroll as the
// frame counter "freq" grows.

uniform sampler2D tex;
uniform float freq;

varying vec3 world;
varying float diffuse;

void main()
{
    float line = texture2D(tex, gl_TexCoord[0].st).a;
    float pulse = 0.5 + 0.5 * sin(world.x * 0.01 + world.y * 0.004 + freq * 0.12);
    pulse = pulse * pulse * pulse;
    float light = line * diffuse * (0.25 + 0.75 * pulse);
    gl_FragColor = vec4(vec3(0.35, 1.0, 0.55) * light, 1.0);
}
