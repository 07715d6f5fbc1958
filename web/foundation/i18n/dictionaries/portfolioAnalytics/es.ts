import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  portfolio: {
    charts: {
      noHistory: "Aún no hay historial de rendimiento",
      all: "Todo",
      vsBenchmark: "vs {benchmark} (base 100)",
      benchmark: "Índice de referencia",
      outperformance: "{pct} por encima",
      underperformance: "{pct} por debajo",
      portfolio: "Cartera",
      correlation: "Matriz de correlación",
      sectors: "Distribución por sector",
    },
    stats: {
      holdings: "Posiciones",
      costBasis: "Coste base",
      largest: "Mayor",
      assetTypes: "Tipos de activo",
      winLoss: "G / P",
      manualBeta: "Beta manual",
      manualBetaRefreshing: "Beta manual (actualizando)",
      manualBetaPrevious: "Beta manual (anterior)",
      unavailable: "No disponible",
    },
    risk: {
      manualOnly:
        "El análisis siguiente cubre solo la cartera manual. Las posiciones de brókeres conectados no se incluyen en las estimaciones de riesgo, referencia, correlación y sectores.",
      loading: "Cargando estimaciones de riesgo",
      refreshing: "Actualizando estimaciones. Se muestra el cálculo anterior.",
      refreshFailed: "La actualización falló. Estos son los resultados del cálculo anterior.",
      details: "Detalles del cálculo",
      coverage:
        "{included} de {total} posiciones manuales tienen precio actual. Es un recuento de posiciones, no de patrimonio ni de cobertura histórica.",
      excluded: " Excluidas {symbols}.",
      context:
        "Referencia {symbol}. Ventana de consulta {days} días naturales. Muestra de {returns} rendimientos, {aligned} rendimientos de referencia alineados.",
      range: " {first} a {last}.",
      assumptions:
        "Tasa libre de riesgo fija del {rate}% anual. La anualización usa {periods} periodos. Son supuestos del modelo.",
      minimum:
        "El mínimo técnico de 3 rendimientos no garantiza fiabilidad estadística. Las estimaciones usan las cantidades actuales; las fechas sin dato usan precios arrastrados o el precio actual. No se informa la cobertura de correlación de cada par.",
      fxCurrent:
        "Se aplican tipos de cambio actuales a precios históricos. Se excluyen los rendimientos históricos de divisas.",
      calculated: "Calculado {time} UTC. Hora del cálculo, no de observación del mercado.",
      noContext: "No se informaron el contexto del cálculo ni la disponibilidad de las métricas.",
      notReported: "no informado",
      metric: {
        sharpeRatio: "Sharpe",
        sortinoRatio: "Sortino",
        maxDrawdown: "Caída máxima",
        annualizedVolatility: "Volatilidad anualizada",
        beta: "Beta ({benchmark})",
        alpha: "Alfa",
        treynorRatio: "Treynor",
        informationRatio: "Ratio de información",
        rSquared: "R²",
      },
      availability: {
        empty_portfolio: "Sin posiciones manuales",
        no_priced_holdings: "Precios actuales no disponibles",
        insufficient_history: "Historial insuficiente",
        benchmark_unavailable: "Referencia no disponible",
        zero_variance: "Sin variación en los datos de referencia",
        zero_denominator: "No se puede calcular el ratio",
        unknown: "Disponibilidad no informada",
      },
      holdingRisk: {
        title: "Riesgo por posición",
        symbol: "Símbolo",
        weight: "Peso",
        volatility: "Volatilidad",
        beta: "Beta",
        sharpe: "Sharpe",
        maxDrawdown: "Caída máxima",
      },
    },
  },
};
