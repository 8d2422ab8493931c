#version 110
// Glow of the title background's trail buffer, at the glow buffer's size ("width" x "height"):
// wider and softer than the stages' glow. Pass 1 shrinks the trails and spreads them across,
// lifting the faint ones so the whole scene haloes; pass 2 spreads them down.

uniform sampler2D tex;
uniform float width;
uniform float height;
uniform int pass;

const int reach = 10;      // taps on each side, one pixel apart
const float sigma = 4.0;   // pixels

vec3 blur(vec2 st, vec2 step)
{
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int i = -reach; i <= reach; ++i) {
        float w = exp(-float(i * i) / (2.0 * sigma * sigma));
        sum += texture2D(tex, st + float(i) * step).rgb * w;
        total += w;
    }
    return sum / total;
}

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec3 colour;
    if (pass == 1)
        colour = sqrt(blur(st, vec2(1.0 / width, 0.0)));
    else
        colour = blur(st, vec2(0.0, 1.0 / height));
    gl_FragColor = vec4(colour, 1.0);
}
