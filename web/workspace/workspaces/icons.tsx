// Icon names of workspaces and desk templates, drawn with lucide. Older records hold an emoji.
import {
  Activity,
  Bitcoin,
  Briefcase,
  Building2,
  CalendarClock,
  ChartBar,
  Flag,
  Fuel,
  Globe,
  Landmark,
  Layers,
  type LucideIcon,
  Sun,
  TrendingUp,
  Zap,
} from "lucide-react";

const ICONS: Readonly<Record<string, LucideIcon>> = {
  Globe,
  Bitcoin,
  Flag,
  ChartBar,
  TrendingUp,
  Briefcase,
  Landmark,
  Building2,
  Fuel,
  Zap,
  Layers,
  CalendarClock,
  Sun,
  Activity,
};

const EMOJI: Readonly<Record<string, string>> = {
  "🌍": "Globe",
  "🌎": "Globe",
  "🌏": "Globe",
  "₿": "Bitcoin",
  "🇪🇸": "Flag",
  "🇺🇸": "Flag",
  "📊": "ChartBar",
  "📈": "TrendingUp",
  "💼": "Briefcase",
  "🏦": "Landmark",
  "🛢️": "Fuel",
  "🛢": "Fuel",
  "⚡": "Zap",
};

/** The icon name a stored value is drawn with; anything unknown is Layers. */
export function iconNameOf(icon: string | undefined): string {
  if (icon === undefined) return "Layers";
  if (Object.hasOwn(ICONS, icon)) return icon;
  return Object.hasOwn(EMOJI, icon) ? (EMOJI[icon] as string) : "Layers";
}

export function WorkspaceIcon({ icon, size = 14 }: { icon: string | undefined; size?: number }) {
  const Icon = ICONS[iconNameOf(icon)] ?? Layers;
  return <Icon size={size} aria-hidden="true" data-icon={iconNameOf(icon)} />;
}
