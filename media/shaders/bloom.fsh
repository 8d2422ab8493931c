#version 110
// Bloom, run three times per level at the level's own size ("width" x "height" pixels):
// pass 1 keeps the bright parts of the picture, averaged over the target pixel so that thin
// bright lines survive the shrinking; pass 2 blurs across, pass 3 blurs down.
//
// Every pass takes the same nine samples and only their places and weights differ, chosen by
// arithmetic rather than by branches: software renderers run every branch of an if for every
// pixel, which made each pass cost as much as all three.

uniform sampler2D tex;
uniform float width;
uniform float height;
uniform int pass;

// Gaussian weights for offsets 0 to 4 (sigma about 2 pixels); they sum to 1 over -4..4.
const float w0 = 0.2270270270;
const float w1 = 0.1945945946;
const float w2 = 0.1216216216;
const float w3 = 0.0540540541;
const float w4 = 0.0162162162;

vec3 brightPart(vec3 c)
{
    float luma = dot(c, vec3(0.299, 0.587, 0.114));
    return c * smoothstep(0.35, 0.85, luma);
}

// bright: 1.0 in pass 1, else 0.0. Sample k of -4..4 lies at k steps along the blur's axis, or in
// pass 1 at grid place g of a 3 x 3 grid a third of a target pixel apart.
vec3 tap(vec2 st, float bright, vec2 axis, vec2 third, float k, vec2 g, float weight)
{
    vec2 offset = mix(k * axis, g * third, bright);
    vec3 c = texture2D(tex, st + offset).rgb;
    return mix(c * weight, brightPart(c) / 9.0, bright);
}

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec2 texel = vec2(1.0 / width, 1.0 / height);
    float bright = pass == 1 ? 1.0 : 0.0;
    float across = pass == 2 ? 1.0 : 0.0;
    vec2 axis = vec2(texel.x * across, texel.y * (1.0 - across));
    vec2 third = texel / 3.0;
    vec3 colour = tap(st, bright, axis, third, -4.0, vec2(-1.0, -1.0), w4);
    colour += tap(st, bright, axis, third, -3.0, vec2(0.0, -1.0), w3);
    colour += tap(st, bright, axis, third, -2.0, vec2(1.0, -1.0), w2);
    colour += tap(st, bright, axis, third, -1.0, vec2(-1.0, 0.0), w1);
    colour += tap(st, bright, axis, third, 0.0, vec2(0.0, 0.0), w0);
    colour += tap(st, bright, axis, third, 1.0, vec2(1.0, 0.0), w1);
    colour += tap(st, bright, axis, third, 2.0, vec2(-1.0, 1.0), w2);
    colour += tap(st, bright, axis, third, 3.0, vec2(0.0, 1.0), w3);
    colour += tap(st, bright, axis, third, 4.0, vec2(1.0, 1.0), w4);
    gl_FragColor = vec4(colour, 1.0);
}
