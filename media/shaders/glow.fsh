#version 110
// Glow of the stage backgrounds' trail buffer, at the glow buffer's size ("width" x "height"):
// pass 1 shrinks the trails and spreads them across, pass 2 spreads them down.

uniform sampler2D tex;
uniform float width;
uniform float height;
uniform int pass;

const int reach = 6;       // taps on each side, one pixel apart
const float sigma = 2.5;   // pixels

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
    vec2 step = pass == 1 ? vec2(1.0 / width, 0.0) : vec2(0.0, 1.0 / height);
    gl_FragColor = vec4(blur(st, step), 1.0);
}
