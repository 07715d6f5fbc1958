/**
 * The number in its shortest exact form as plain decimal digits, never with an exponent:
 * 1e-7 reads "0.0000001" and 1e21 "1000000000000000000000". Not finite: "".
 */
export function plainDecimal(value: number): string {
  if (!Number.isFinite(value)) return "";
  const shortest = String(value);
  const match = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(shortest);
  if (!match) return shortest;
  const [, sign, lead, rest = "", exponentText] = match;
  const digits = `${lead}${rest}`;
  const exponent = Number(exponentText);
  // The decimal point sits after the first digit; the exponent moves it.
  const point = 1 + exponent;
  if (point <= 0) return `${sign}0.${"0".repeat(-point)}${digits}`;
  if (point >= digits.length) return `${sign}${digits}${"0".repeat(point - digits.length)}`;
  return `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}
