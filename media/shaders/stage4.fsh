#version 110
// The blocks' line walks in a colour that shifts from violet to amber across the world, with
// brighter lanes at a fixed spacing.

uniform sampler2D tex;

varying vec3 world;
varying float facing;

void main()
{
    float line = texture2D(tex, gl_TexCoord[0].st).a;
    float across = clamp(world.x / 4000.0 + 0.5, 0.0, 1.0);
    vec3 colour = mix(vec3(0.6, 0.3, 1.0), vec3(1.0, 0.6, 0.2), across);
    float lane = abs(fract(world.y / 600.0) - 0.5) * 2.0;
    float light = line * facing * (0.35 + 0.65 * lane * lane);
    gl_FragColor = vec4(colour * light, 1.0);
}
