#version 110
// Bloom, run three times per level at the level's own size ("width" x "height" pixels):
// pass 1 keeps the bright parts of the picture, averaged over the target pixel so that thin
// bright lines survive the shrinking; pass 2 blurs across, pass 3 blurs down.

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

vec3 blur(vec2 st, vec2 step)
{
    vec3 sum = texture2D(tex, st).rgb * w0;
    sum += (texture2D(tex, st + step).rgb + texture2D(tex, st - step).rgb) * w1;
    sum += (texture2D(tex, st + 2.0 * step).rgb + texture2D(tex, st - 2.0 * step).rgb) * w2;
    sum += (texture2D(tex, st + 3.0 * step).rgb + texture2D(tex, st - 3.0 * step).rgb) * w3;
    sum += (texture2D(tex, st + 4.0 * step).rgb + texture2D(tex, st - 4.0 * step).rgb) * w4;
    return sum;
}

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec2 texel = vec2(1.0 / width, 1.0 / height);
    vec3 colour;
    if (pass == 1) {
        colour = vec3(0.0);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                vec2 offset = (vec2(float(i), float(j)) - 1.5) * 0.25 * texel;
                colour += brightPart(texture2D(tex, st + offset).rgb);
            }
        }
        colour /= 16.0;
    } else if (pass == 2) {
        colour = blur(st, vec2(texel.x, 0.0));
    } else {
        colour = blur(st, vec2(0.0, texel.y));
    }
    gl_FragColor = vec4(colour, 1.0);
}
